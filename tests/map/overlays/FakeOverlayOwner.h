// A recording owner for the overlay tests: it keeps every statement, hands out
// predictable script names, and lets a test answer the page's queries or act during
// the click confirmation wait.
#pragma once

#include "map/overlays/TMapOverlays.h"
#include "map/overlays/TOverlayScripts.h"

#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <functional>
#include <vector>

class FakeOverlayOwner : public TOverlayOwner
{
public:
    bool Ready = true;
    bool Earth = false;
    QStringList Statements;
    std::vector<TOverlayEvent> Events;
    QString Hovered;
    int Status = 0;
    double Area = 0;
    TBounds Bounds;
    int NextName = 1;
    // Runs inside ExecJScript (to answer a query as the page would).
    std::function<void(const QString &)> OnExec;
    // Runs inside WaitWithMessages (other callbacks arriving during the wait).
    std::function<void()> OnWait;

    // Statement batches: how deep the open ones are, how many were opened, and the
    // statements sent while one was open.
    int BatchDepth = 0;
    int BatchesOpened = 0;
    QStringList BatchedStatements;
    // Runs when a batch ends (the page's failure reported there).
    std::function<void()> OnEndBatch;

    bool MapReady() const override { return Ready; }
    void ExecJScript(const QString &script) override
    {
        Statements << script;
        if (BatchDepth > 0)
            BatchedStatements << script;
        if (OnExec)
            OnExec(script);
    }
    void BeginStatementBatch() override
    {
        ++BatchDepth;
        ++BatchesOpened;
    }
    void EndStatementBatch() override
    {
        --BatchDepth;
        if (OnEndBatch)
            OnEndBatch();
    }
    QString NewItemName(const QString &prefix) override
    {
        return prefix + QString::number(NextName++);
    }
    bool EarthView() const override { return Earth; }
    void WaitWithMessages(int) override
    {
        if (OnWait)
            OnWait();
    }
    void SetReturnStatus(int status) override { Status = status; }
    int ReturnStatus() const override { return Status; }
    double ReturnArea() const override { return Area; }
    TBounds ReturnBounds() const override { return Bounds; }
    void SetHoveredItem(const QString &name) override { Hovered = name; }
    void RaiseOverlayEvent(const TOverlayEvent &event) override { Events.push_back(event); }

    // The events of one type, in order.
    std::vector<TOverlayEvent> EventsOf(TOverlayEventType type) const
    {
        std::vector<TOverlayEvent> out;
        for (const auto &e : Events)
            if (e.Type == type)
                out.push_back(e);
        return out;
    }
    void Reset()
    {
        Statements.clear();
        Events.clear();
        BatchedStatements.clear();
        BatchesOpened = 0;
    }
};
