/*
 * Both showing paths ask the stored check first: refused, exec returns Rejected and a show is
 * ignored, while hiding always passes.
 */
#include "platform/GuardedDialog.h"

GuardedDialog::GuardedDialog(std::function<bool()> permitted, QWidget* parent)
    : QDialog(parent), m_permitted(std::move(permitted))
{
}

int GuardedDialog::exec()
{
    if (!m_permitted())
        return QDialog::Rejected;
    return QDialog::exec();
}

void GuardedDialog::setVisible(bool visible)
{
    if (visible && !m_permitted())
        return;
    QDialog::setVisible(visible);
}
