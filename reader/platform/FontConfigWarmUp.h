#pragma once

#include <future>
#include <thread>

// The first caption laid out waits for fontconfig to read its whole configuration, dozens of XML
// files, and then for Qt to list every installed font. Both are done here on a thread of their
// own while the application object and the windows are being made; on a machine of two cores
// that takes them off the start. Either is still right if it is not done yet: Qt then waits for
// the list, or reads what is missing itself.
class FontConfigWarmUp {
public:
    FontConfigWarmUp(); // reads the configuration at once
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // With the application object made: Qt's font list is filled next, or never if this is not
    // called before wait().
    void applicationReady();
    // Until the thread is done; before the application object goes.
    void wait();

private:
    std::promise<bool> listFonts_;
    bool told_ = false;
    std::thread thread_;
};
