/*
 * Runs a prepared list of steps from a 100 ms timer inside the application's event loop. The
 * builder methods only append Step entries, each tagged with the index of the latest chapter. tick
 * then calls the current step's function until it returns true or its waitMs runs out. A step that
 * finds nothing calls skipChapter, which moves m_next to the last step of its chapter, so the
 * tick's increment lands on the next chapter. When the list is done, the loop exits with 1 if no
 * picture was saved or a window was too large, else 0.
 */
#include "tools/screenshot-tour/Tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace
{
constexpr int kTickMs = 100;
constexpr int kDialogWaitMs = 8000;
// Time for a new window to lay itself out before its picture is taken.
constexpr int kSettleMs = 400;

QWidget* topDialog()
{
    // An open popup menu counts as on top even while a modal dialog is up, so menus are found and
    // closed first.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

// A window's picture with its caption drawn above it: under Xvfb there is no window manager
// to draw the title bar, and the guide refers to windows by their captions.
QImage withCaption(QWidget* widget)
{
    const QImage inside = widget->grab().toImage();
    if (qobject_cast<QMenu*>(widget) || !widget->isWindow())
        return inside;
    QFont font = widget->font();
    font.setBold(true);
    // Sizes in the window's own units; the picture keeps the screen's pixels (QT_SCALE_FACTOR).
    const qreal ratio = inside.devicePixelRatio();
    // Band height in window units is the font height plus 10. With ratio 2, a 400 x 300 window
    // grabs as 800 x 600 pixels, and a font height of 14 gives a 24-unit band, so the picture
    // becomes 800 x 648 pixels.
    const int height = QFontMetrics(font).height() + 10;
    const int width = qRound(inside.width() / ratio);
    QImage framed(inside.width(), inside.height() + qRound(height * ratio), QImage::Format_RGB32);
    framed.setDevicePixelRatio(ratio);
    framed.fill(QColor(0x2f, 0x5d, 0x8a));
    QPainter painter(&framed);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, width - 16, height), Qt::AlignVCenter | Qt::AlignLeft,
                     widget->windowTitle());
    painter.drawImage(QPointF(0, height), inside);
    return framed;
}

void say(const QString& text)
{
    std::fprintf(stderr, "screenshot-tour: %s\n", qPrintable(text));
}
} // namespace

Tour::Tour(const QString& outputDir, QObject* parent) : QObject(parent), m_outputDir(outputDir)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &Tour::tick);
}

void Tour::chapter(const QString& name)
{
    m_chapters << name;
}

void Tour::act(std::function<void()> action)
{
    m_steps.push_back({int(m_chapters.size()) - 1, [this, action] {
                           // Queued: a dialog it opens runs its loop outside this step.
                           QTimer::singleShot(0, this, [this, action] {
                               // Remembers the dialog on top now, so awaitDialog can tell a dialog
                               // this action opens from one already open.
                               m_beforeAction = topDialog();
                               // Runs from the event loop, not inside tick. A modal dialog's loop
                               // keeps the timer firing, so tick would otherwise be re-entered
                               // before this step had returned and m_next had moved on.
                               action();
                           });
                           return true;
                       }});
    pause(kSettleMs);
}

void Tour::require(const QString& what, std::function<bool()> condition)
{
    m_steps.push_back({int(m_chapters.size()) - 1, [this, what, condition] {
                           // Returning false with waitMs 0 makes tick move on at once; skipChapter
                           // has already put m_next on the chapter's last step.
                           if (condition())
                               return true;
                           skipChapter(what + QStringLiteral(" is not there"));
                           return false;
                       }});
}

void Tour::shoot(const QString& name, std::function<QWidget*()> widget)
{
    m_steps.push_back({int(m_chapters.size()) - 1, [this, name, widget] {
                           QWidget* w = widget();
                           // save also returns true for names keepOnly leaves out, so only a
                           // missing widget or a failed write skips the chapter.
                           if (w && save(w, name))
                               return true;
                           skipChapter(name + QStringLiteral(": nothing to photograph"));
                           return false;
                       }});
}

void Tour::awaitDialog()
{
    // Until a dialog other than the one the last action started from is up, then time for it
    // to settle.
    auto appeared = std::make_shared<qint64>(-1);
    m_steps.push_back({int(m_chapters.size()) - 1,
                       [this, appeared] {
                           const qint64 now = QDateTime::currentMSecsSinceEpoch();
                           QWidget* top = topDialog();
                           if (!top || top == m_beforeAction)
                               return false;
                           if (*appeared < 0)
                               *appeared = now;
                           // A dialog first seen at 1000 ms lets the step succeed on the first
                           // tick at or after 1400 ms. If none appears within kDialogWaitMs of the
                           // step's first try, tick skips the chapter; the settle time counts
                           // within that limit.
                           if (now - *appeared < kSettleMs)
                               return false;
                           *appeared = -1;
                           return true;
                       },
                       kDialogWaitMs});
}

void Tour::shootDialog(const QString& name)
{
    awaitDialog();
    shoot(name, [] { return topDialog(); });
}

void Tour::closeDialog(const QString& buttonText)
{
    m_steps.push_back({int(m_chapters.size()) - 1, [buttonText] {
                           QWidget* top = topDialog();
                           if (auto* menu = qobject_cast<QMenu*>(top)) {
                               menu->close();
                               return true;
                           }
                           if (auto* box = qobject_cast<QMessageBox*>(top)) {
                               for (QAbstractButton* b : box->buttons()) {
                                   if (b->text().remove(QLatin1Char('&')) == buttonText) {
                                       b->click();
                                       return true;
                                   }
                               }
                           }
                           // With no matching button, a dialog is rejected and any other window
                           // closed; with nothing on top the step does nothing. It always returns
                           // true, so closing never skips a chapter.
                           if (auto* dialog = qobject_cast<QDialog*>(top))
                               dialog->reject();
                           else if (top)
                               top->close();
                           return true;
                       }});
    pause(kSettleMs);
}

void Tour::pause(int ms)
{
    // The deadline is set on the first call, so pause(400) ends on the first tick at least 400 ms
    // after the step starts. waitMs is the pause plus a minute, so tick's timeout never cuts it
    // short.
    auto until = std::make_shared<qint64>(-1);
    m_steps.push_back({int(m_chapters.size()) - 1,
                       [until, ms] {
                           const qint64 now = QDateTime::currentMSecsSinceEpoch();
                           if (*until < 0)
                               *until = now + ms;
                           if (now < *until)
                               return false;
                           *until = -1;
                           return true;
                       },
                       ms + 60000});
}

void Tour::skipChapter(const QString& reason)
{
    // The step now running gives the chapter, whether skipChapter is called from inside that
    // step's function or from tick before it advances. An index of -1 yields an empty name.
    const int chapter = m_steps[m_next].chapter;
    m_skipped << m_chapters.value(chapter);
    say(QStringLiteral("skipped \"%1\": %2").arg(m_chapters.value(chapter), reason));
    // Leave nothing open that the next chapter would trip over.
    while (QWidget* top = topDialog()) {
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
        QApplication::processEvents();
    }
    // Stops on the chapter's last step; the caller's ++m_next then moves past it.
    while (m_next + 1 < m_steps.size() && m_steps[m_next + 1].chapter == chapter)
        ++m_next;
}

void Tour::tick()
{
    if (m_next >= m_steps.size()) {
        m_timer.stop();
        QApplication::exit(m_saved.isEmpty() || !m_tooLarge.isEmpty() ? 1 : 0);
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_stepStarted < 0)
        m_stepStarted = now;
    Step& step = m_steps[m_next];
    if (step.run()) {
        ++m_next;
        m_stepStarted = -1;
    } else if (step.waitMs == 0 || now - m_stepStarted > step.waitMs) {
        if (step.waitMs > 0)
            skipChapter(QStringLiteral("no window appeared"));
        ++m_next;
        m_stepStarted = -1;
    }
}

bool Tour::save(QWidget* widget, const QString& name)
{
    if (!m_only.isEmpty() && !m_only.contains(name))
        return true;
    // Under Xvfb no window manager keeps a window on the screen: one larger than the screen
    // would be cut off on the user's desk.
    const QWidget* window = widget->window();
    if (const QScreen* screen = window->screen();
        screen && !screen->availableGeometry().contains(window->frameGeometry())) {
        m_tooLarge << name;
        say(QStringLiteral("%1: window %2 x %3 at %4, %5 leaves the %6 x %7 screen")
                .arg(name)
                .arg(window->frameGeometry().width())
                .arg(window->frameGeometry().height())
                .arg(window->frameGeometry().x())
                .arg(window->frameGeometry().y())
                .arg(screen->availableGeometry().width())
                .arg(screen->availableGeometry().height()));
    }
    const QString file = QDir(m_outputDir).filePath(name + QStringLiteral(".png"));
    if (!withCaption(widget).save(file, "PNG")) {
        say(QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    m_saved << file;
    say(QStringLiteral("saved %1").arg(file));
    return true;
}

int Tour::run()
{
    // Creates the output directory, with any missing parents, before the first picture.
    QDir().mkpath(m_outputDir);
    m_timer.start();
    return QApplication::exec();
}
