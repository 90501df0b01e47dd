#!/bin/sh
# The sample server's installer: it only says what a real installer of a newer version would do.
folder="$(cd "$(dirname "$0")/.." && pwd)"
echo "蓝岸英语阅读器示例安装程序"
echo "将把新版本安装到 $folder"
echo "将把 $folder/machine.ini 中的 update 改为 0，并删除 $0"
echo "这只是示例，什么也没有改动。"
