/*
 * The constructor installs this driver and keeps the driver it replaced, which the destructor puts
 * back. Two of these alive at once must therefore be destroyed in the reverse order of their
 * making, or an already destroyed driver ends up installed.
 */
#include "ScriptedDesktop.h"

namespace host {

ScriptedDesktop::ScriptedDesktop() : mReplaced(KalvetDesktop::installDriver(this)) {}

ScriptedDesktop::~ScriptedDesktop() {
    KalvetDesktop::installDriver(mReplaced);
}

void ScriptedDesktop::answerNextAlert(const KalvetDesktop::AlertAnswer& answer) {
    mScript.push_back(answer);
}

std::vector<KalvetDesktop::Alert> ScriptedDesktop::alerts() const {
    std::vector<KalvetDesktop::Alert> shown;
    for (const DesktopEvent& event : mEvents)
        if (event.kind == DesktopEvent::Kind::alert)
            shown.push_back(event.alert);
    return shown;
}

int ScriptedDesktop::beeps() const {
    int count = 0;
    for (const DesktopEvent& event : mEvents)
        count += event.kind == DesktopEvent::Kind::beep ? 1 : 0;
    return count;
}

KalvetDesktop::AlertAnswer ScriptedDesktop::answerAlert(const KalvetDesktop::Alert& alert) {
    // Used only when the script is empty, so answers given beforehand always win over the default.
    KalvetDesktop::AlertAnswer answer = KalvetDesktop::AlertAnswer::press(0);
    if (!mScript.empty()) {
        answer = mScript.front();
        mScript.pop_front();
    }
    // The event is recorded after the answer is chosen, so each recorded alert carries the answer
    // it was given.
    mEvents.push_back(DesktopEvent{DesktopEvent::Kind::alert, alert, answer});
    return answer;
}

void ScriptedDesktop::beep() {
    // A beep has no alert or answer, so both are left empty.
    mEvents.push_back(DesktopEvent{DesktopEvent::Kind::beep, {}, {}});
}

} // namespace host
