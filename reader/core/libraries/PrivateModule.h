#pragma once

#include <QString>

// A module of our own (a shared object in modules/), opened with dlopen by the part that needs it,
// so that the libraries behind it are loaded only when that part is first used.
namespace modules {

// The module's entry point: a function taking nothing and returning a pointer that lives as long as
// the process. Looks for the file that environmentVariable names when set (the build tree's tests),
// then for fileName in modules/ beside the program (the build tree and the one-folder install) and in
// the packaged private folder's modules/. Throws UserError naming the file when none opens.
void* EntryPoint(const QString& fileName, const char* environmentVariable, const char* entryName);

// What the module's entry point gives, opened on the first call from any thread; a failed open is
// tried again on the next call.
template <class Backend>
Backend& Opened(const QString& fileName, const char* environmentVariable, const char* entryName) {
    static Backend* const backend =
        static_cast<Backend*>(EntryPoint(fileName, environmentVariable, entryName));
    return *backend;
}

} // namespace modules
