#pragma once
// Counts the events of one type a widget gets: its paint events, the presses
// of a mouse button that reach it.
#include <QEvent>
#include <QObject>
#include <QWidget>

class EventCounter : public QObject {
public:
    // Counts once installed as an event filter.
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    EventCounter(QWidget* w, QEvent::Type type) : type_(type) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

class PaintCounter : public EventCounter {
public:
    explicit PaintCounter(QWidget* w) : EventCounter(w, QEvent::Paint) {}
};
