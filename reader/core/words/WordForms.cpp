/*
 * Generates the candidate dictionary forms of an English word by rule, best first. WordForms
 * normalises the surface form, then addWord handles contractions. addBases layers irregular forms,
 * compound plurals, regular endings and -ise to -ize respellings. A hyphenated form adds the
 * joined form and each part. Every candidate goes into a Candidates list, which drops empties and
 * repeats and keeps first-seen order; callers try candidates in that order. HasDictionaryForm uses
 * the same generation, but accepts a hyphenated word only when every part resolves.
 */
#include "WordForms.h"

#include "IrregularForms.h"

#include <algorithm>

namespace {

bool isVowel(QChar c) {
    // Only a, e, i, o and u count, and upper-case letters never match, so callers pass lower case.
    return QStringView(u"aeiou").contains(c);
}

// Consonant-vowel-consonant at the end, the shape whose ending is doubled (stop -> stopped) or which
// had a silent e dropped (hope -> hoped).
bool endsConsonantVowelConsonant(QStringView stem) {
    if (stem.size() < 3)
        return false;
    const QChar a = stem.at(stem.size() - 3), b = stem.at(stem.size() - 2), c = stem.at(stem.size() - 1);
    // w, x or y as the last letter is excluded: stop (t, o, p) fits, while play and fix do not.
    return !isVowel(a) && isVowel(b) && !isVowel(c) && !QStringView(u"wxy").contains(c);
}

bool endsDoubled(QStringView stem) {
    // stopp qualifies (p, p, not a vowel); agree does not, because its doubled e is a vowel.
    return stem.size() >= 3 && stem.back() == stem.at(stem.size() - 2) && !isVowel(stem.back());
}

class Candidates {
public:
    void add(const QString& form) {
        // Empty forms are dropped, and a repeat keeps its first, higher-ranked place.
        if (form.size() >= 1 && !list_.contains(form))
            list_.append(form);
    }
    void addAll(const QStringList& forms) {
        for (const QString& form : forms)
            add(form);
    }
    QStringList take() { return std::move(list_); }

private:
    QStringList list_;
};

// A stem left after an ending was taken off: stopp -> stop, hop -> hope first, want -> want first.
void addStem(Candidates& out, const QString& stem) {
    // Stems of one letter are never offered.
    if (stem.size() < 2)
        return;
    // A doubled l, s, f or z is often the word's own (fall, miss, stuff, buzz), so those stems
    // fall through to the branch that tries the stem as it is first.
    if (endsDoubled(stem) && !QStringView(u"lsfz").contains(stem.back())) {
        out.add(stem.chopped(1));
        out.add(stem);
        return;
    }
    // Short stems in this shape put the e form first (hop gives hope, hop). A longer one such as
    // visit has more than four letters, so it falls through and yields visit, then visite.
    if (endsConsonantVowelConsonant(stem) && stem.size() <= 4) {
        out.add(stem + QLatin1Char('e'));
        out.add(stem);
        return;
    }
    // want gives want, then wante; a stem still ending doubled, such as fall, also adds fal.
    out.add(stem);
    out.add(stem + QLatin1Char('e'));
    if (endsDoubled(stem))
        out.add(stem.chopped(1));
}

// The regular endings of one word in lower case, without apostrophes or hyphens.
void addRegular(Candidates& out, const QString& w) {
    const auto cut = [&](qsizetype n) { return w.chopped(n); };
    // The length limits keep short words out of a branch: dies has only four letters, so it takes
    // the -es branch and gives die and di, not dy.
    if (w.size() > 4 && w.endsWith(u"ies")) {
        out.add(cut(3) + QLatin1Char('y'));
        out.add(cut(1));
    } else if (w.size() > 3 && w.endsWith(u"ves")) {
        out.add(cut(1));
        out.add(cut(3) + QLatin1Char('f'));
        out.add(cut(3) + QStringLiteral("fe"));
    } else if (w.size() > 3 && w.endsWith(u"es")) {
        const QString stem = cut(2);
        // uses -> use but classes -> class: after a single s the e is more often the word's own.
        const bool sibilant = stem.endsWith(u"ss") || stem.endsWith(u'x') || stem.endsWith(u'z') ||
                              stem.endsWith(u"ch") || stem.endsWith(u"sh") || stem.endsWith(u'o');
        // uses has stem us (not sibilant), giving use then us; boxes has stem box (sibilant),
        // giving box then boxe.
        out.add(sibilant ? stem : cut(1));
        out.add(sibilant ? cut(1) : stem);
        if (stem.endsWith(u"zz"))
            out.add(stem.chopped(1)); // quizzes -> quiz
    } else if (w.size() > 3 && w.endsWith(u's') && !w.endsWith(u"ss") && !w.endsWith(u"us") &&
               !w.endsWith(u"is")) {
        out.add(cut(1));
    }
    // Each group of endings is checked independently of those above, so one word can draw
    // candidates from several groups.
    if (w.size() > 4 && w.endsWith(u"ied")) {
        out.add(cut(3) + QLatin1Char('y'));
        out.add(cut(1));
    } else if (w.size() > 3 && w.endsWith(u"ed")) {
        addStem(out, cut(2));
        if (w.endsWith(u"eed") || w.endsWith(u"ked")) // agreed -> agree; panicked -> panic
            out.add(w.endsWith(u"ked") && w.size() > 6 && w.at(w.size() - 4) == u'c' ? cut(3) : cut(1));
    }
    if (w.size() > 4 && w.endsWith(u"ying")) {
        out.add(cut(3));                        // studying -> study
        out.add(cut(4) + QStringLiteral("ie")); // lying -> lie
    } else if (w.size() > 4 && w.endsWith(u"ing")) {
        // making gives stem mak, which fits consonant-vowel-consonant, so make comes before mak.
        addStem(out, cut(3));
    }
    if (w.size() > 5 && w.endsWith(u"iest"))
        out.add(cut(4) + QLatin1Char('y'));
    else if (w.size() > 4 && w.endsWith(u"est"))
        addStem(out, cut(3));
    if (w.size() > 4 && w.endsWith(u"ier"))
        out.add(cut(3) + QLatin1Char('y'));
    else if (w.size() > 3 && w.endsWith(u"er"))
        addStem(out, cut(2));
    // happily gives happy; other -ly words lose the ending (quickly gives quick).
    if (w.size() > 5 && w.endsWith(u"ily"))
        out.add(cut(3) + QLatin1Char('y'));
    else if (w.size() > 4 && w.endsWith(u"ly")) {
        if (w.endsWith(u"bly") || w.endsWith(u"ply") || w.endsWith(u"tly") || w.endsWith(u"dly"))
            out.add(cut(1) + QLatin1Char('e')); // possibly -> possible, gently -> gentle
        out.add(cut(2));
    }
}

// Compounds ending in an irregular plural: grandchildren -> grandchild, firemen -> fireman.
void addCompoundPlural(Candidates& out, const QString& w) {
    static const std::pair<const char16_t*, const char16_t*> endings[] = {
        {u"children", u"child"}, {u"women", u"woman"}, {u"men", u"man"},      {u"feet", u"foot"},
        {u"teeth", u"tooth"},    {u"mice", u"mouse"},  {u"people", u"person"}};
    for (const auto& [plural, singular] : endings) {
        const QStringView ending(plural);
        // At least two letters must come before the ending, so amen is not turned into aman.
        if (w.size() > ending.size() + 1 && w.endsWith(ending)) {
            // Only the first matching ending is used.
            out.add(w.chopped(ending.size()) + QString::fromUtf16(singular));
            return;
        }
    }
}

// British -ise spellings where the word list writes -ize: realised -> realized -> realize.
QString americanSpelling(const QString& w) {
    for (const char16_t* ending : {u"isation", u"ising", u"ised", u"ises", u"ise"}) {
        const QStringView e(ending);
        // realised has more than six letters, so it becomes real + iz + ed, which is realized;
        // rise is too short and stays as it is.
        if (w.size() > e.size() + 2 && w.endsWith(e))
            return w.chopped(e.size()) + QStringLiteral("iz") + e.mid(2).toString();
    }
    return {};
}

// Base forms of a word without apostrophes or hyphens: the irregular ones, then the regular ones,
// then those behind a plural (learners -> learner -> learn) and behind a British spelling.
void addBases(Candidates& out, const QString& w) {
    // The word itself always ranks first.
    out.add(w);
    out.addAll(IrregularBaseForms(w));
    addCompoundPlural(out, w);
    Candidates regular;
    addRegular(regular, w);
    const QStringList forms = regular.take();
    out.addAll(forms);
    // learners gives learner, whose -er ending then leads on to learn; the length limit leaves
    // short words like hers alone.
    if (w.endsWith(u"ers") && w.size() > 5)
        addRegular(out, w.chopped(1));
    const QString american = americanSpelling(w);
    if (!american.isEmpty()) {
        out.add(american);
        // The respelling goes through the regular endings too: realized gives realiz and then
        // realize.
        addRegular(out, american);
    }
}

// The word a contraction or possessive stands on: don't -> do, she's -> she, won't -> will.
QString contractionBase(const QString& w) {
    static const std::pair<const char16_t*, const char16_t*> special[] = {{u"won't", u"will"},
                                                                          {u"can't", u"can"},
                                                                          {u"shan't", u"shall"},
                                                                          {u"ain't", u"be"},
                                                                          {u"y'all", u"you"}};
    // Whole irregular contractions are matched before the generic endings, so won't gives will and
    // not wo.
    for (const auto& [form, base] : special)
        if (w == QStringView(form))
            return QString::fromUtf16(base);
    // The lone apostrophe handles plural possessives (students' gives students). The length check
    // keeps a bare ending from being cut down to nothing.
    for (const char16_t* ending : {u"n't", u"'s", u"'re", u"'ve", u"'ll", u"'d", u"'m", u"'"})
        if (w.endsWith(QStringView(ending)) && w.size() > QStringView(ending).size())
            return w.chopped(QStringView(ending).size());
    return {};
}

QString normalised(const QString& surface) {
    QString w = surface.toLower();
    // Curly apostrophes and Unicode hyphens become ASCII so that the later checks for ' and - see
    // them.
    w.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x2018), QLatin1Char('\''));
    w.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2011), QLatin1Char('-'));
    // Non-letters are stripped from the front, and from the back all but an apostrophe, so 'hello,
    // becomes hello while students' keeps its apostrophe.
    while (!w.isEmpty() && !w.front().isLetter())
        w.remove(0, 1);
    while (!w.isEmpty() && !w.back().isLetter() && w.back() != u'\'')
        w.chop(1);
    return w;
}

void addWord(Candidates& out, const QString& w) {
    if (w.contains(u'\'')) {
        out.add(w);
        const QString base = contractionBase(w);
        // A base that still holds an apostrophe is not expanded further, so o'clock's offers only
        // itself and o'clock is not tried.
        if (!base.isEmpty() && !base.contains(u'\''))
            addBases(out, base);
        return;
    }
    addBases(out, w);
}

bool holdsLetter(const QString& w) {
    return std::any_of(w.begin(), w.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

QStringList WordForms(const QString& surface) {
    // The length limit applies to the raw surface, before normalising.
    if (surface.size() > kMaxWordLength)
        return {};
    const QString w = normalised(surface);
    if (!holdsLetter(w))
        return {};
    Candidates out;
    addWord(out, w);
    // e-mail gives e-mail, then email, then the parts e and mail.
    if (w.contains(u'-')) {
        QString joined = w;
        joined.remove(u'-');
        out.add(joined); // e-mail -> email
        for (const QString& part : w.split(u'-', Qt::SkipEmptyParts))
            addWord(out, part);
    }
    return out.take();
}

QString FindDictionaryForm(const QString& surface, const std::function<bool(const QString&)>& known) {
    // Candidates are tried in rank order, and the first accepted wins.
    for (const QString& form : WordForms(surface))
        if (known(form))
            return form;
    return {};
}

bool HasDictionaryForm(const QString& surface, const std::function<bool(const QString&)>& known) {
    if (surface.size() > kMaxWordLength)
        return false;
    const QString w = normalised(surface);
    if (!holdsLetter(w))
        return false;
    // The parts are not candidates here. joined is always added; for an unhyphenated word it
    // equals w and is dropped as a repeat.
    Candidates whole;
    addWord(whole, w);
    QString joined = w;
    joined.remove(u'-');
    whole.add(joined);
    const QStringList forms = whole.take();
    if (std::any_of(forms.begin(), forms.end(), known))
        return true;
    const QStringList parts = w.split(u'-', Qt::SkipEmptyParts);
    // A word needs at least two non-empty parts to pass this way, so a word with no inner hyphen
    // returns false here.
    return parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [&](const QString& part) {
               return !FindDictionaryForm(part, known).isEmpty();
           });
}
