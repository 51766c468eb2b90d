// A Prompter for tests: records every box and dialog the program shows and
// answers from queues the test fills. An empty queue answers Cancel (and an
// empty choice for the file dialogs), so a test that forgot to script an
// answer sees the command cancelled rather than hanging on a modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "widgets/prompter.h"

namespace kelda::app::testing {

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() : previous_(setPrompter(this)) {}
    ~ScriptedPrompter() override { setPrompter(previous_); }
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // What was shown, in order: "information: TEXT", "confirm: TEXT",
    // "offer: TEXT | ACTION", "open: TITLE", "save: TITLE | PROPOSED".
    QStringList shown;
    QStringList informations; // the texts of the information boxes alone

    std::deque<Answer> confirmAnswers;
    std::deque<bool> offerAnswers;      // true chooses the offered action; empty: OK
    std::deque<OpenChoice> openAnswers; // an empty path cancels
    std::deque<QString> saveAnswers;    // an empty name cancels

    void information(QWidget*, const QString& text) override {
        shown << QStringLiteral("information: ") + text;
        informations << text;
    }
    Answer confirm(QWidget*, const QString& text) override {
        shown << QStringLiteral("confirm: ") + text;
        if (confirmAnswers.empty()) return Answer::Cancel;
        const Answer answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    // Recorded as "offer: TEXT | ACTION"; the text also joins `informations`.
    bool offer(QWidget*, const QString& text, const QString& action, bool) override {
        shown << QStringLiteral("offer: ") + text + QStringLiteral(" | ") + action;
        informations << text;
        if (offerAnswers.empty()) return false;
        const bool answer = offerAnswers.front();
        offerAnswers.pop_front();
        return answer;
    }
    std::optional<OpenChoice> openFile(QWidget*, const QString& title, const QStringList&, int) override {
        shown << QStringLiteral("open: ") + title;
        if (openAnswers.empty()) return std::nullopt;
        const OpenChoice answer = openAnswers.front();
        openAnswers.pop_front();
        if (answer.path.isEmpty()) return std::nullopt;
        return answer;
    }
    std::optional<QString> saveFile(QWidget*, const QString& title, const QString& proposed,
                                    const QStringList&, const QString&) override {
        shown << QStringLiteral("save: ") + title + QStringLiteral(" | ") + proposed;
        if (saveAnswers.empty()) return std::nullopt;
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        if (answer.isEmpty()) return std::nullopt;
        return answer;
    }

private:
    Prompter* previous_;
};

} // namespace kelda::app::testing
