#pragma once

#include <mutex>

// A shared library opened on its first call instead of at every start: most starts of the reader
// never align a recording or open an e-book, and each library linked in the usual way is loaded
// and bound before the first window can show.
class LazyLibrary {
public:
    // soname: the library's file name with its major version, as the loader finds it.
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The library's function of that name, from the library or one it depends on. Throws
    // UserError when either is missing.
    template <class Function> Function* function(const char* name) {
        return reinterpret_cast<Function*>(address(name));
    }

private:
    void* address(const char* name);

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

// The body of a function that passes its call on to the library's own function of the same name,
// looked up once. The declaration comes from the library's header, so a signature that differs
// from it does not compile.
#define VERBALOOM_PASS_ON(library, name, ...)                                                                \
    static const auto real = (library).function<decltype(name)>(#name);                                      \
    return real(__VA_ARGS__)
