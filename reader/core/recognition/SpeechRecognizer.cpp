#include "SpeechRecognizer.h"

#include "Pronunciation.h"
#include "core/UserError.h"

#include <QFile>

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#include <algorithm>
#include <cmath>

namespace recognition {

namespace {

const char* const kModelFolder = "/usr/share/pocketsphinx/model/en-us/en-us";
const char* const kDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
const char* const kPhoneLoop = "phoneloop";

} // namespace

struct SpeechRecognizer::Decoder {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* ps = nullptr;
    ~Decoder() {
        if (ps)
            ps_free(ps);
        if (config)
            cmd_ln_free_r(config);
    }
};

SpeechRecognizer::SpeechRecognizer() : decoder_(std::make_unique<Decoder>()) {
    if (!QFile::exists(QString::fromLatin1(kModelFolder)) || !QFile::exists(QString::fromLatin1(kDictionary)))
        throw UserError(
            QStringLiteral("找不到英语语音识别模型（pocketsphinx-en-us），无法给录音中的单词定时。"));
    // The library's log is for its developers, not ours.
    err_set_logfp(nullptr);
    // Every frame is decoded, silence included, so that frames are times in the audio; the beams
    // are wide because a forced alignment must not lose the one path the grammar allows. Only the
    // senones the search needs are scored: scoring all of them made aligning four times slower
    // and no closer.
    decoder_->config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModelFolder, "-dict", kDictionary, "-remove_silence",
                    "no", "-compallsen", "no", "-allphone_ci", "yes", "-beam", "1e-80", "-wbeam", "1e-60",
                    "-pbeam", "1e-80", "-maxhmmpf", "-1", "-samprate", "16000", nullptr);
    if (decoder_->config)
        decoder_->ps = ps_init(decoder_->config);
    if (!decoder_->ps)
        throw UserError(QStringLiteral("英语语音识别模型无法载入，无法给录音中的单词定时。"));
    // A free loop of the context-independent phones, every phone as likely as any other, shares
    // the acoustic model. Its beams are the library's defaults: the alignment's wide ones made it
    // a hundred times slower. A search reads the beams when it is made, so they are put back.
    cmd_ln_set_float_r(decoder_->config, "-beam", 1e-48);
    cmd_ln_set_float_r(decoder_->config, "-pbeam", 1e-48);
    const bool loop = ps_set_allphone(decoder_->ps, kPhoneLoop, nullptr) >= 0;
    cmd_ln_set_float_r(decoder_->config, "-beam", 1e-80);
    cmd_ln_set_float_r(decoder_->config, "-pbeam", 1e-80);
    if (!loop)
        throw UserError(QStringLiteral("英语语音识别模型无法载入，无法给录音中的单词定时。"));
}

SpeechRecognizer::~SpeechRecognizer() = default;

SpeechRecognizer& SpeechRecognizer::shared() {
    // Made once, on first use; a failure to load is thrown to each caller.
    static std::mutex loading;
    static std::unique_ptr<SpeechRecognizer> instance;
    std::lock_guard lock(loading);
    if (!instance)
        instance.reset(new SpeechRecognizer());
    return *instance;
}

bool SpeechRecognizer::knows(const QString& word) {
    return !phones(word).isEmpty();
}

QString SpeechRecognizer::phones(const QString& word) {
    std::lock_guard lock(mutex_);
    char* found = ps_lookup_word(decoder_->ps, word.toUtf8().constData());
    const QString result = found ? QString::fromUtf8(found) : QString();
    std::free(found);
    return result;
}

QList<QStringList> SpeechRecognizer::pronunciations(const QString& word) {
    QList<QStringList> all;
    for (int n = 1; n < 10; ++n) {
        const QString entry = n == 1 ? word : QStringLiteral("%1(%2)").arg(word).arg(n);
        const QString found = phones(entry);
        if (found.isEmpty())
            break;
        all.append(found.split(u' ', Qt::SkipEmptyParts));
    }
    return all;
}

bool SpeechRecognizer::addWord(const QString& word, const QString& phones) {
    if (word.isEmpty() || phones.trimmed().isEmpty())
        return false;
    std::lock_guard lock(mutex_);
    return ps_add_word(decoder_->ps, word.toUtf8().constData(), phones.toUtf8().constData(), FALSE) >= 0;
}

bool SpeechRecognizer::learn(const QString& word) {
    if (knows(word))
        return true;
    const QString guessed = GuessedPhones(word);
    // Another thread may have learnt the word meanwhile; then it is known all the same.
    return addWord(word, guessed) || knows(word);
}

QByteArray SpeechRecognizer::sequenceGrammar(const QStringList& words) {
    QByteArray jsgf = "#JSGF V1.0;\ngrammar sequence;\npublic <sequence> =";
    for (const QString& word : words)
        jsgf += ' ' + word.toUtf8();
    return jsgf + " ;\n";
}

namespace {

// One utterance through the decoder's current search, from the model's initial mean.
std::optional<std::vector<Segment>> RunUtterance(ps_decoder_t* ps, cmd_ln_t* config,
                                                 std::span<const std::int16_t> samples,
                                                 MeanNormalisation mean) {
    feat_t* features = ps_get_feat(ps);
    features->cmn = mean == MeanNormalisation::Batch ? CMN_BATCH : CMN_LIVE;
    // Each utterance starts from the model's own initial mean, not from where the last one ended.
    std::vector<mfcc_t> initial(size_t(features->cmn_struct->veclen), 0);
    const QList<QByteArray> values = QByteArray(cmd_ln_str_r(config, "-cmninit")).split(',');
    for (qsizetype i = 0; i < values.size() && i < qsizetype(initial.size()); ++i)
        initial[size_t(i)] = FLOAT2MFCC(values[i].toFloat());
    cmn_live_set(features->cmn_struct, initial.data());

    std::optional<std::vector<Segment>> result;
    if (ps_start_stream(ps) >= 0 && ps_start_utt(ps) >= 0) {
        ps_process_raw(ps, samples.data(), samples.size(), FALSE, TRUE);
        ps_end_utt(ps);
        int score = 0;
        if (ps_get_hyp(ps, &score)) {
            result.emplace();
            for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) {
                Segment s;
                s.word = QString::fromUtf8(ps_seg_word(seg));
                s.entry = s.word;
                const qsizetype alternative = s.word.indexOf(u'(');
                if (alternative > 0)
                    s.word.truncate(alternative);
                ps_seg_frames(seg, &s.startFrame, &s.endFrame);
                int acoustic = 0, language = 0, backoff = 0;
                ps_seg_prob(seg, &acoustic, &language, &backoff);
                s.acousticScore = acoustic;
                s.filler = s.word.startsWith(u'<') || s.word.startsWith(u'[');
                result->push_back(std::move(s));
            }
        }
    }
    features->cmn = CMN_LIVE;
    return result;
}

} // namespace

std::optional<std::vector<Segment>> SpeechRecognizer::decode(std::span<const std::int16_t> samples,
                                                             const QByteArray& jsgf, MeanNormalisation mean) {
    std::lock_guard lock(mutex_);
    ps_decoder_t* ps = decoder_->ps;
    // A search of its own name each time: the decoder keeps the grammar it was given last.
    const QByteArray name = "grammar" + QByteArray::number(++grammars_);
    if (ps_set_jsgf_string(ps, name.constData(), jsgf.constData()) < 0 ||
        ps_set_search(ps, name.constData()) < 0)
        return std::nullopt;
    const QByteArray previous = "grammar" + QByteArray::number(grammars_ - 1);
    ps_unset_search(ps, previous.constData());
    return RunUtterance(ps, decoder_->config, samples, mean);
}

std::optional<std::vector<Segment>> SpeechRecognizer::phoneLoop(std::span<const std::int16_t> samples,
                                                                MeanNormalisation mean) {
    std::lock_guard lock(mutex_);
    if (ps_set_search(decoder_->ps, kPhoneLoop) < 0)
        return std::nullopt;
    return RunUtterance(decoder_->ps, decoder_->config, samples, mean);
}

std::optional<std::vector<Segment>> SpeechRecognizer::align(std::span<const std::int16_t> samples,
                                                            const QStringList& words,
                                                            MeanNormalisation first) {
    if (words.isEmpty())
        return std::nullopt;
    // A path that stops short of the grammar's end is no alignment of the words; one that holds as
    // many words as the sequence holds these, in this order.
    return decodeWords(samples, sequenceGrammar(words), words.size(), first);
}

std::optional<std::vector<Segment>> SpeechRecognizer::decodeWords(std::span<const std::int16_t> samples,
                                                                  const QByteArray& jsgf, qsizetype words,
                                                                  MeanNormalisation first) {
    const MeanNormalisation other =
        first == MeanNormalisation::Batch ? MeanNormalisation::Live : MeanNormalisation::Batch;
    for (const MeanNormalisation mean : {first, other}) {
        auto segments = decode(samples, jsgf, mean);
        if (!segments)
            continue;
        std::erase_if(*segments, [](const Segment& s) { return s.filler; });
        if (qsizetype(segments->size()) == words)
            return segments;
    }
    return std::nullopt;
}

std::vector<std::int16_t> RecognizerSamples(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [](float s) { return std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    return out;
}

} // namespace recognition
