/*
 * Records every call that early checks make to a host or prompter, as closures over a CountingRun,
 * and replays them in order to the run's real host and prompter. The host and the prompter both
 * push onto the one m_calls vector, so reports and messages keep the order they were made in.
 * take() swaps the vector out, so each input carries only its own calls. Requests that need a
 * user's answer throw AnswerNeeded instead of being recorded.
 */
#include "run/recorded_preparation.h"

#include "run/counting_run.h"
#include "settings/settings.h"

// m_calls is declared before m_host and m_prompter, so it exists when they take a reference to it.
PreparationRecorder::PreparationRecorder(RunHost& real, const Settings& settings)
    : m_host(real, settings, m_calls), m_prompter(m_calls)
{
}

RecordedCalls PreparationRecorder::take()
{
    RecordedCalls taken;
    // After the swap the recorder's vector is empty but still the same object, so the references
    // held by the host and prompter stay valid for the next input.
    taken.m_calls.swap(m_calls);
    return taken;
}

void RecordedCalls::replay(CountingRun& run) const
{
    for (const Call& call : m_calls)
        call(run);
}

PreparationRecorder::Host::Host(RunHost& real, const Settings& settings, std::vector<Call>& calls)
    : m_real(real), m_settings(settings), m_calls(calls)
{
}

void PreparationRecorder::Host::record(std::function<void(RunHost&)> call)
{
    // Each host call is wrapped to run against run.host when it is replayed.
    m_calls.push_back([call = std::move(call)](CountingRun& run) { call(run.host); });
}

void PreparationRecorder::Host::setOutputText(const QString& text)
{
    // m_text follows what the checks wrote, so outputText and outputLength answer from it without
    // touching the real box.
    m_text = text;
    record([text](RunHost& h) { h.setOutputText(text); });
}

void PreparationRecorder::Host::appendOutput(const QString& text)
{
    m_text += text;
    record([text](RunHost& h) { h.appendOutput(text); });
}

void PreparationRecorder::Host::repaintOutput()
{
    record([](RunHost& h) { h.repaintOutput(); });
}

void PreparationRecorder::Host::setOutputCaret(qsizetype position)
{
    record([position](RunHost& h) { h.setOutputCaret(position); });
}

void PreparationRecorder::Host::setSuppressWords(bool suppress)
{
    record([suppress](RunHost& h) { h.setSuppressWords(suppress); });
}

void PreparationRecorder::Host::textReplaced(const QString& text)
{
    m_text = text;
    record([text](RunHost& h) { h.textReplaced(text); });
}

void PreparationRecorder::Host::textAppended(const QString& text)
{
    m_text += text;
    record([text](RunHost& h) { h.textAppended(text); });
}

void PreparationRecorder::Host::textScrolled(bool toStart)
{
    record([toStart](RunHost& h) { h.textScrolled(toStart); });
}

void PreparationRecorder::Host::stateChanged(RunState state)
{
    record([state](RunHost& h) { h.stateChanged(state); });
}

void PreparationRecorder::Host::progress(const RunProgress& progress)
{
    record([progress](RunHost& h) { h.progress(progress); });
}

void PreparationRecorder::Host::elapsedTimePaused(bool paused)
{
    record([paused](RunHost& h) { h.elapsedTimePaused(paused); });
}

void PreparationRecorder::Host::elapsedTimeStopped()
{
    record([](RunHost& h) { h.elapsedTimeStopped(); });
}

void PreparationRecorder::Host::distinctWordsFound(qint32 count)
{
    record([count](RunHost& h) { h.distinctWordsFound(count); });
}

void PreparationRecorder::Host::listingLine(qint32 n)
{
    record([n](RunHost& h) { h.listingLine(n); });
}

void PreparationRecorder::Host::countersHidden()
{
    record([](RunHost& h) { h.countersHidden(); });
}

void PreparationRecorder::Host::summaryReady(const RunSummary& summary)
{
    record([summary](RunHost& h) { h.summaryReady(summary); });
}

void PreparationRecorder::Host::inputSizeShown(InputSizeKind kind, const QString& text)
{
    record([kind, text](RunHost& h) { h.inputSizeShown(kind, text); });
}

void PreparationRecorder::Host::settingChanged(RunSetting setting)
{
    // The host may read the setting as it is reported: it is set as it stood then.
    const bool utf8 = m_settings.UTF8;
    // The two values are taken now and written into the run's settings just before the report is
    // replayed, so a host that reads them sees them as they stood at this report, not as later
    // checks left them.
    const bool only7bit = m_settings.Only7bitASCII;
    m_calls.push_back([setting, utf8, only7bit](CountingRun& run) {
        run.settings.UTF8 = utf8;
        run.settings.Only7bitASCII = only7bit;
        run.host.settingChanged(setting);
    });
}

void PreparationRecorder::Host::settingsNeedAttention()
{
    record([](RunHost& h) { h.settingsNeedAttention(); });
}

void PreparationRecorder::Host::wordsAsFoundStopped()
{
    record([](RunHost& h) { h.wordsAsFoundStopped(); });
}

Answer PreparationRecorder::RecordingPrompter::ask(const Message& message)
{
    // A message with an OK button only is answered before it is shown.
    if (message.buttons != Buttons::Ok)
        throw AnswerNeeded{};
    // The message is shown only at replay, and Answer::Ok is returned at once as its only possible
    // answer.
    m_calls.push_back([message](CountingRun& run) { run.prompter.ask(message); });
    return Answer::Ok;
}

std::optional<QString> PreparationRecorder::RecordingPrompter::input(const InputRequest&)
{
    // A request for text or for files always needs the user, so it can never be recorded.
    throw AnswerNeeded{};
}

std::optional<QString> PreparationRecorder::RecordingPrompter::chooseFile(const FileRequest&)
{
    throw AnswerNeeded{};
}

QStringList PreparationRecorder::RecordingPrompter::chooseFiles(const FileRequest&)
{
    throw AnswerNeeded{};
}

void PreparationRecorder::RecordingPrompter::popUp(const QString& text, int width, int height,
                                                   int milliseconds, int top, int left)
{
    // A pop-up needs no answer, so all its arguments are copied and it is shown at replay.
    m_calls.push_back([=](CountingRun& run) {
        run.prompter.popUp(text, width, height, milliseconds, top, left);
    });
}
