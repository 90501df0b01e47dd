#include "VerbaloomBuild.h"
#include "windows/Appearance.h"
#include "windows/GlossaWindows.h"
#include "windows/QtTranslations.h"
#include "windows/TMain.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] = R"(用法: glossa
蓝岸英汉小词典：英汉单词的精确与模糊查询、浏览、添加、修改和删除。
Usage: glossa   the Verbaloom English-Chinese dictionary

  --help         显示本说明 / show this text
  --version      显示版本 / show the version
)";

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("glossa %s\n", build::kVersion);
        return 0;
    }
    QApplication app(argc, argv);
    // The application name stays the executable's name: the single-instance lock compares it with the
    // name of the process that holds the lock.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.verbaloom.Glossa"));
    glossa::InstallQtTranslations(app);
    glossa::SetUpAppearance(app);
    glossa::GlossaWindows windows;
    if (windows.main().startRefused())
        return 0;
    windows.main().show();
    return app.exec();
}
