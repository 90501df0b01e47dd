/*
 * Resolves a function by name in a library opened once for each LazyLibrary, and turns a missing
 * library or symbol into a UserError.
 */
#include "LazyLibrary.h"

#include "core/UserError.h"

#include <dlfcn.h>

void* LazyLibrary::address(const char* name) {
    // A failed dlopen leaves handle_ null with the flag already set, so every later call throws
    // again without trying to open the library once more.
    std::call_once(opened_, [this] { handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL); });
    if (!handle_)
        throw UserError(QStringLiteral("找不到程序库 %1，请重新安装本软件。").arg(QLatin1String(soname_)));
    void* address = dlsym(handle_, name);
    if (!address)
        throw UserError(QStringLiteral("程序库 %1 缺少函数 %2，请重新安装本软件。")
                            .arg(QLatin1String(soname_), QLatin1String(name)));
    return address;
}
