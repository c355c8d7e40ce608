#pragma once

#include <QDialog>
#include <functional>

// A dialog that opens only while its right holds. The menu merely hides the entry; the
// dialog asks again at every showing, so a shortcut, a stale entry or a direct call made
// after the right was lost cannot open it.
class GuardedDialog : public QDialog
{
    Q_OBJECT
public:
    // `permitted` is asked at each showing.
    explicit GuardedDialog(std::function<bool()> permitted, QWidget* parent = nullptr);

    int exec() override;
    void setVisible(bool visible) override;

private:
    std::function<bool()> m_permitted;
};
