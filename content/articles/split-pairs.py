#!/usr/bin/env python3
"""Regenerates left.txt and right.txt of every article from its pairs.txt.

usage: split-pairs.py [--check] [ARTICLE_DIR ...]

  --check   write nothing; report the articles whose left.txt or right.txt differ
  ARTICLE_DIR  the article folders to handle (default: every folder beside this script
               that holds a pairs.txt)

pairs.txt (UTF-8) is the single source of an article's two texts, one aligned bead a line:

    English sentence(s) ||| 中文句子

- The first bead is the title (e.g. "My Cat ||| 我的猫"); a blank line follows it.
- A blank line ends a paragraph. Within a paragraph the English sides are joined with one
  space and the Chinese sides with nothing.
- A bead whose English side opens with a speaker's label ("Doctor: ...", one or two capitalised
  words and a colon) starts a new line of its paragraph instead, and its Chinese side must
  open with one too ("医生：..."): a dialogue keeps one turn a line.
- Each side holds one or two whole sentences. English sentences end with . ! ? (not after
  Mr. Mrs. Dr. St. U.S. e.g. i.e. a.m. p.m., nor inside decimals or ellipses); Chinese
  sentences end with 。！？；… or their ASCII forms. A bead is a unit of translation, so the
  aligner can take the beads as its gold standard.

left.txt and right.txt come out as: title, blank line, paragraphs separated by one blank
line, "\\n" line ends and a final line break.
"""
import argparse
import pathlib
import re
import sys

SEPARATOR = "|||"
CLOSERS = "\"'”’)）」』]"
ENGLISH_ABBREVIATIONS = {"mr", "mrs", "dr", "st", "u.s", "e.g", "i.e", "a.m", "p.m"}
ENGLISH_LABEL = re.compile(r"^[A-Z][A-Za-z]*( [A-Z][A-Za-z]*)?: ")
CHINESE_LABEL = re.compile(r"^[^：\s]{1,6}：")
CHINESE_ENDS = "。！？；….!?;"


class PairsError(Exception):
    pass


def english_sentences(text):
    """Splits English text at the sentence ends the aligner recognises."""
    sentences, start, i = [], 0, 0
    while i < len(text):
        if text[i] not in ".!?":
            i += 1
            continue
        run_end = i
        while run_end < len(text) and text[run_end] in ".!?":
            run_end += 1
        end = run_end
        while end < len(text) and text[end] in CLOSERS:
            end += 1
        at_break = end == len(text) or text[end].isspace()
        word = re.search(r"[A-Za-z.]*$", text[start:i]).group(0).lower()
        ellipsis = text[i:run_end].startswith("..")
        if at_break and not ellipsis and not (text[i] == "." and word in ENGLISH_ABBREVIATIONS):
            sentences.append(text[start:end].strip())
            start = end
        i = end
    if text[start:].strip():
        sentences.append(text[start:].strip())
    return sentences


def chinese_sentences(text):
    """Splits Chinese text at the sentence ends the aligner recognises."""
    sentences, start, i = [], 0, 0
    while i < len(text):
        c = text[i]
        decimal = c == "." and 0 < i < len(text) - 1 and text[i - 1].isdigit() and text[i + 1].isdigit()
        if c not in CHINESE_ENDS or decimal:
            i += 1
            continue
        end = i
        while end < len(text) and text[end] in CHINESE_ENDS:
            end += 1
        while end < len(text) and text[end] in CLOSERS:
            end += 1
        sentences.append(text[start:end].strip())
        start = i = end
    if text[start:].strip():
        sentences.append(text[start:].strip())
    return sentences


def ends_sentence(sentences, splitter):
    # The last piece is a whole sentence when splitting it with a following word changes nothing.
    return len(splitter(sentences[-1] + " X")) == 2


def read_beads(path):
    """Returns the paragraphs of pairs.txt, each a list of (line number, english, chinese)."""
    paragraphs, current = [], []
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        line = line.rstrip("\r")
        if not line.strip():
            if current:
                paragraphs.append(current)
                current = []
            continue
        if line.count(SEPARATOR) != 1:
            raise PairsError(f"{path}:{number}: a bead needs exactly one '{SEPARATOR}'")
        english, chinese = (side.strip() for side in line.split(SEPARATOR))
        if not english or not chinese:
            raise PairsError(f"{path}:{number}: both sides of a bead need text")
        current.append((number, english, chinese))
    if current:
        paragraphs.append(current)
    if len(paragraphs) < 2 or len(paragraphs[0]) != 1:
        raise PairsError(f"{path}: the title bead needs a line of its own, then the text")
    return paragraphs


def check_bead(path, number, english, chinese):
    for side, splitter in ((english, english_sentences), (chinese, chinese_sentences)):
        sentences = splitter(side)
        if not 1 <= len(sentences) <= 2:
            raise PairsError(f"{path}:{number}: {len(sentences)} sentences in '{side}' (one or two)")
        if not ends_sentence(sentences, splitter):
            raise PairsError(f"{path}:{number}: '{side}' does not end a sentence")
    if ENGLISH_LABEL.match(english) and not CHINESE_LABEL.match(chinese):
        raise PairsError(f"{path}:{number}: a speaker's label on the English side only")


def render(paragraphs, side, joiner):
    blocks = []
    for beads in paragraphs:
        lines = []
        for number, english, chinese in beads:
            text = (english, chinese)[side]
            if lines and not ENGLISH_LABEL.match(english):
                lines[-1] += joiner + text
            else:
                lines.append(text)
        blocks.append("\n".join(lines))
    return "\n\n".join(blocks) + "\n"


def split_article(folder, check):
    pairs = folder / "pairs.txt"
    paragraphs = read_beads(pairs)
    for beads in paragraphs[1:]:
        for bead in beads:
            check_bead(pairs, *bead)
    outputs = {"left.txt": render(paragraphs, 0, " "), "right.txt": render(paragraphs, 1, "")}
    stale = []
    for name, text in outputs.items():
        target = folder / name
        if target.exists() and target.read_bytes() == text.encode("utf-8"):
            continue
        stale.append(name)
        if not check:
            target.write_bytes(text.encode("utf-8"))
    return stale


def main():
    parser = argparse.ArgumentParser(description="Regenerate left.txt and right.txt from pairs.txt.")
    parser.add_argument("--check", action="store_true", help="write nothing; report stale files")
    parser.add_argument("folders", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    folders = args.folders or sorted(
        p.parent for p in pathlib.Path(__file__).resolve().parent.glob("*/pairs.txt"))
    failed = False
    for folder in folders:
        try:
            stale = split_article(folder, args.check)
        except (PairsError, OSError) as e:
            print(f"split-pairs: {e}", file=sys.stderr)
            failed = True
            continue
        if stale and args.check:
            print(f"{folder.name}: {', '.join(stale)} not made from pairs.txt; run {sys.argv[0]}",
                  file=sys.stderr)
            failed = True
        elif stale:
            print(f"{folder.name}: {', '.join(stale)} written")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
