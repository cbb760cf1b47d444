#include "testsupport/fakeservices.h"

void FakeMessageService::showMessage(const QString &text, QWidget *)
{
    m_messages.append(text);
}
