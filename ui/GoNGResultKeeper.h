#pragma once

#include "ResultRecording.h"

#include <QObject>

#include <functional>

class GoNGListModel;
class QWidget;

// Records the results of each completed GO/NG run, and keeps them while they cannot be recorded:
// a table that another program holds for a while is waited for with the program running on
// (ResultRecording), and when recording fails the operator is asked to try again, to record the
// results under another name, or to discard them. Nothing of a run is lost unless the operator
// says so.
class GoNGResultKeeper : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        enum Kind
        {
            Retry,
            SaveAs,
            Discard,
        };
        Kind kind = Retry;
        QString recorderName; // for SaveAs
    };
    // Tells the operator `error` about the results meant for `recorderName` and calls `reply`
    // with the answer, now or later; a message box unless replaced (tests answer).
    using Ask = std::function<void(const QString& error, const QString& recorderName,
                                   std::function<void(Answer)> reply)>;

    GoNGResultKeeper(QString programDir, QWidget* window,
                     ResultRecording::Timing timing = ResultRecording::Timing());
    // Results still unrecorded when the program closes are tried once more; if that fails too,
    // the error is reported.
    ~GoNGResultKeeper() override;

    // Records the list's results under its recorder name, as of now.
    void record(const GoNGListModel& goNG);
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    // results held and not yet recorded
    int pending() const;

private:
    void askAbout(ResultRecording* recording, const QString& error);
    void answer(ResultRecording* recording, const Answer& answer);
    void askWithBox(const QString& error, const QString& recorderName,
                    const std::function<void(Answer)>& reply);

    QString m_programDir;
    QWidget* m_window;
    ResultRecording::Timing m_timing;
    Ask m_ask;
};
