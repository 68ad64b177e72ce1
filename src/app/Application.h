#pragma once

#include <QApplication>

// The application object. Commands catch their own errors; an exception
// that still escapes an event handler is logged and shown through the error
// display, and the program goes on: it never takes the process down.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
