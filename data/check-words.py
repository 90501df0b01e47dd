#!/usr/bin/env python3
"""Checks data/words.tsv and how much of the sample articles it covers.

  python3 data/check-words.py [ARTICLE_FOLDER ...]

Without arguments it reads content/articles/*/left.txt. Prints format errors,
the share of word tokens that reach an entry through the form rules below, and
the words that do not. Exits non-zero on a format error.
"""
import glob
import os
import re
import sys
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TSV = os.path.join(ROOT, "data", "words.tsv")
HEADER = "word\tphonetic\texplanation"

# Irregular forms a reader meets in running text; the list holds only base forms.
IRREGULAR = {
    "went": "go", "gone": "go", "goes": "go", "did": "do", "done": "do", "does": "do",
    "has": "have", "had": "have", "having": "have", "been": "be", "being": "be",
    "made": "make", "said": "say", "says": "say", "took": "take", "taken": "take",
    "came": "come", "saw": "see", "seen": "see", "knew": "know", "known": "know",
    "got": "get", "gotten": "get", "gave": "give", "given": "give", "ate": "eat",
    "eaten": "eat", "ran": "run", "sat": "sit", "slept": "sleep", "felt": "feel",
    "kept": "keep", "told": "tell", "sold": "sell", "bought": "buy", "brought": "bring",
    "taught": "teach", "caught": "catch", "fought": "fight", "sought": "seek",
    "wrote": "write", "written": "write", "rode": "ride", "ridden": "ride",
    "drove": "drive", "driven": "drive", "spoke": "speak", "spoken": "speak",
    "broke": "break", "broken": "break", "chose": "choose", "chosen": "choose",
    "froze": "freeze", "frozen": "freeze", "woke": "wake", "woken": "wake",
    "stole": "steal", "stolen": "steal", "forgot": "forget", "forgotten": "forget",
    "began": "begin", "begun": "begin", "drank": "drink", "drunk": "drink",
    "sang": "sing", "sung": "sing", "swam": "swim", "swum": "swim", "rang": "ring",
    "rung": "ring", "sank": "sink", "sunk": "sink", "grew": "grow", "grown": "grow",
    "threw": "throw", "thrown": "throw", "flew": "fly", "flown": "fly", "drew": "draw",
    "drawn": "draw", "blew": "blow", "blown": "blow", "wore": "wear", "worn": "wear",
    "tore": "tear", "torn": "tear", "bore": "bear", "born": "bear", "swore": "swear",
    "sworn": "swear", "shook": "shake", "shaken": "shake", "hid": "hide",
    "hidden": "hide", "bit": "bite", "bitten": "bite", "fell": "fall", "fallen": "fall",
    "held": "hold", "stood": "stand", "understood": "understand", "met": "meet",
    "led": "lead", "fed": "feed", "fled": "flee", "bled": "bleed", "sped": "speed",
    "paid": "pay", "laid": "lay", "lain": "lie", "meant": "mean", "sent": "send",
    "spent": "spend", "lent": "lend", "built": "build", "bent": "bend", "lost": "lose",
    "heard": "hear", "dealt": "deal", "dreamt": "dream", "learnt": "learn",
    "burnt": "burn", "spelt": "spell", "smelt": "smell", "spilt": "spill",
    "knelt": "kneel", "slid": "slide", "lit": "light", "shot": "shoot", "shone": "shine",
    "won": "win", "spun": "spin", "stuck": "stick", "struck": "strike", "hung": "hang",
    "swung": "swing", "dug": "dig", "became": "become", "overcame": "overcome",
    "forgave": "forgive", "forgiven": "forgive", "arose": "arise", "arisen": "arise",
    "rose": "rise", "risen": "rise", "withdrew": "withdraw", "withdrawn": "withdraw",
    "mistook": "mistake", "mistaken": "mistake", "undertook": "undertake",
    "undertaken": "undertake", "beaten": "beat", "ground": "grind", "wound": "wind",
    "ought": "ought", "fit": "fit", "men": "man", "women": "woman", "children": "child",
    "people": "person", "feet": "foot", "teeth": "tooth", "geese": "goose",
    "mice": "mouse", "knives": "knife", "wives": "wife", "lives": "life",
    "leaves": "leaf", "halves": "half", "shelves": "shelf", "wolves": "wolf",
    "thieves": "thief", "loaves": "loaf", "selves": "self", "calves": "calf",
    "potatoes": "potato", "tomatoes": "tomato", "heroes": "hero", "echoes": "echo",
    "crises": "crisis", "analyses": "analysis", "phenomena": "phenomenon",
    "criteria": "criterion", "grandchildren": "grandchild", "shown": "show",
    "showed": "show", "sewn": "sew", "forbidden": "forbid", "forbade": "forbid", "proven": "prove", "oxen": "ox", "data": "datum", "media": "medium",
    "better": "good", "best": "good", "worse": "bad", "worst": "bad",
    "further": "far", "farther": "far", "furthest": "far", "less": "little",
    "least": "little", "more": "much", "most": "much", "me": "i", "him": "he",
    "us": "we", "them": "they",
}

# Proper names in the sample articles; they have no entry and are counted apart.
NAMES = set("""
alphago becquerel beijing cai chang'an chang'e charles curie curies darwin dunhuang ebbinghaus
fang fujian gansu ge guangzhou han hangzhou heng henri hermann hong hou hu hujiao hutao kong lee li
lin longjing lun macao maria marie mimi ming ningbo nobel paris peking persia pierre pu'er qian qin
qing rem rome sam samarkand sedol shaanxi shang shennong shi sichuan sklodowska sorbonne su taiwan
tom tu wang warsaw william wordsworth xiongnu xuanzang yi youyou yunnan zhang
""".split())

# Endings of contractions and possessives, tried before the regular rules.
CLITICS = ("n't", "'s", "'re", "'ve", "'ll", "'d", "'m", "s'")
CLITIC_WORDS = {"can't": "can", "won't": "will", "shan't": "shall", "ain't": "be"}


def read_list(path):
    """Returns (headwords lower-cased, errors)."""
    errors = []
    words = []
    with open(path, encoding="utf-8", newline="") as f:
        data = f.read()
    if "\r" in data:
        errors.append("carriage return in file")
    lines = data.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    else:
        errors.append("no final line break")
    if not lines or lines[0] != HEADER:
        errors.append("header is not %r" % HEADER)
    prev = None
    seen = set()
    for no, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != 3:
            errors.append("line %d: %d fields" % (no, len(fields)))
            continue
        word, ipa, expl = fields
        if not word or word != word.strip() or "  " in word:
            errors.append("line %d: bad headword %r" % (no, word))
        if not re.fullmatch(r"/[^/\t]+/", ipa):
            errors.append("line %d: phonetic not between slashes: %r" % (no, ipa))
        if re.search(r"[a-zA-Z]*[ɹɾɐᵻʔɫ]", ipa):
            errors.append("line %d: symbol outside the dictionary style: %r" % (no, ipa))
        if not expl or not re.match(r"^[a-z]+\.", expl):
            errors.append("line %d: explanation lacks a part of speech" % no)
        for part in expl.split("\\n"):
            if not re.match(r"^[a-z]+\.( & [a-z]+\.)? \S", part):
                errors.append("line %d: part %r lacks a part of speech" % (no, part))
        key = word.lower()
        if key in seen:
            errors.append("line %d: %r listed twice" % (no, word))
        seen.add(key)
        if prev is not None and key < prev:
            errors.append("line %d: %r out of order" % (no, word))
        prev = key
        words.append(key)
    return set(words), errors


def candidates(word, depth=2):
    """Base forms the regular endings allow for a lower-case word form.

    Two endings may stack (learners, organised); the list spells -ize, the
    articles often -ise.
    """
    out = [word]
    for end, repl in (("ise", "ize"), ("isation", "ization")):
        if word.endswith(end):
            out.append(word[: -len(end)] + repl)
    if word in IRREGULAR:
        out.append(IRREGULAR[word])
    for end, repl in (("ies", "y"), ("ied", "y"), ("ier", "y"), ("iest", "y"),
                      ("es", ""), ("s", ""), ("ed", ""), ("ed", "e"),
                      ("d", ""), ("ing", ""), ("ing", "e"), ("er", ""), ("er", "e"),
                      ("r", ""), ("est", ""), ("est", "e"), ("st", "")):
        if word.endswith(end) and len(word) > len(end) + 1:
            stem = word[: -len(end)] + repl
            out.append(stem)
            # doubled consonant: stopped, bigger
            if not repl and len(stem) > 2 and stem[-1] == stem[-2]:
                out.append(stem[:-1])
    if depth > 1:
        out += [c for stem in out[1:] for c in candidates(stem, depth - 1)[1:]]
    return out


def known(word, words):
    return any(c in words for c in candidates(word))


def split_clitic(token):
    low = token.lower().replace("\u2019", "'")
    if low in CLITIC_WORDS:
        return [CLITIC_WORDS[low]]
    for end in CLITICS:
        if low.endswith(end) and len(low) > len(end):
            return [low[: -len(end)]]
    return [low]


def tokens(text):
    """Word tokens with a flag for a capital at the start of a sentence.

    A speaker's label at the start of a dialogue line ("A:", "Tom:") is not
    part of the text and is skipped.
    """
    text = re.sub(r"(?m)^[ \t]*[A-Z][A-Za-z]*[ \t]*:", "", text)
    start = True
    for m in re.finditer(r"[A-Za-z0-9]+(?:[-'\u2019][A-Za-z0-9]+)*'?|[.!?:\"\n]|\S", text):
        tok = m.group(0)
        if any(c.isdigit() for c in tok):  # 1960s, 12th
            start = False
            continue
        if not tok[0].isalpha():
            if tok in ".!?:\"\n" or tok in "\u201c":
                start = True
            continue
        yield tok, start
        start = False


def parts(token, words):
    """A hyphenated word is one token when listed (T-shirt), else its parts."""
    if "-" in token and split_clitic(token)[0] in words:
        return [token]
    return [p for p in token.split("-") if p]


def coverage(words, texts):
    counts = Counter()
    missing = Counter()
    names = Counter()
    for text in texts:
        for tok, at_start in tokens(text):
            for part in parts(tok, words):
                for word in split_clitic(part):
                    # A name counts apart unless the list has it (well-known places and people).
                    if word in NAMES and not known(word, words):
                        names[word] += 1
                        continue
                    counts["all"] += 1
                    if known(word, words):
                        counts["found"] += 1
                    else:
                        missing[(word, part[0].isupper() and not at_start)] += 1
                at_start = False
    return counts, missing, names


def main(argv):
    words, errors = read_list(TSV)
    for e in errors:
        print("format:", e)
    print("%d entries" % len(words))
    folders = argv or [os.path.join(ROOT, "content", "articles")]
    # An article found in several folders counts once, from the first folder.
    paths = {}
    for folder in folders:
        for path in sorted(glob.glob(os.path.join(folder, "*", "left.txt"))):
            paths.setdefault(os.path.basename(os.path.dirname(path)), path)
    paths = [paths[name] for name in sorted(paths)]
    texts = [open(p, encoding="utf-8").read() for p in paths]
    counts, missing, names = coverage(words, texts)
    total = counts["all"] or 1
    print("%d articles, %d word tokens besides %d of names, %.2f %% with an entry"
          % (len(paths), counts["all"], sum(names.values()), 100.0 * counts["found"] / total))
    with_names = counts["all"] + sum(names.values()) or 1
    print("counting names without an entry as missing: %.2f %%" % (100.0 * counts["found"] / with_names))
    for (word, name), n in sorted(missing.items(), key=lambda kv: (-kv[1], kv[0])):
        print("missing: %s%s x%d" % (word, " (name?)" if name else "", n))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
