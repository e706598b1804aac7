#pragma once

#include "data/MessageSink.h"

#include <QTextStream>

namespace tamarack::cli {

// The command line's user: messages go to stderr, information to stdout; a question
// takes the answer given on the command line (--yes) and is never asked interactively.
class StderrMessages : public MessageSink {
public:
    explicit StderrMessages(bool answerYes = false) : m_answerYes(answerYes) {}

    void warning(const QString &text) override { err() << text << Qt::endl; }
    void error(const QString &text) override { err() << text << Qt::endl; }
    void information(const QString &text) override { out() << text << Qt::endl; }
    bool confirm(const QString &text) override
    {
        err() << text << (m_answerYes ? " → はい" : " → いいえ (--yes で実行)") << Qt::endl;
        return m_answerYes;
    }

private:
    static QTextStream &err()
    {
        static QTextStream s(stderr);
        return s;
    }
    static QTextStream &out()
    {
        static QTextStream s(stdout);
        return s;
    }
    bool m_answerYes;
};

} // namespace tamarack::cli
