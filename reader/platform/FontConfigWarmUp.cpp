#include "FontConfigWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

FontConfigWarmUp::FontConfigWarmUp()
    : thread_([list = listFonts_.get_future()]() mutable {
          FcInit();
          // The font database's functions are thread-safe, and the first of them fills it.
          if (list.get())
              QFontDatabase::families();
      }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::applicationReady() {
    if (!told_)
        listFonts_.set_value(true);
    told_ = true;
}

void FontConfigWarmUp::wait() {
    if (!told_)
        listFonts_.set_value(false);
    told_ = true;
    if (thread_.joinable())
        thread_.join();
}
