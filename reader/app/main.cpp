/*
 * Answers --help, -h and --version by writing to stdout and returning 0. Every other invocation,
 * including one with no arguments, goes to RunProgramBlock with argv unchanged.
 */
#include "ProgramBlock.h"

#include "VerbaloomBuild.h"

#include <cstdio>
#include <cstring>

namespace {

// Written as it stands, in Chinese and English.
const char kUsage[] = R"(用法: lectern [文件.vbd]
蓝岸英语阅读器：英文课文与中文译文、附注，朗读、录音与查词。
Usage: lectern [FILE.vbd]   the Verbaloom reader

  文件.vbd       打开的阅读文件 / the reading document to open
  --help         显示本说明 / show this text
  --version      显示版本 / show the version
)";

} // namespace

int main(int argc, char** argv) {
    // Only these two are options; any other first argument is a document's path.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lectern %s\n", build::kVersion);
        return 0;
    }
    return RunProgramBlock(argc, argv);
}
