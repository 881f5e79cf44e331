/*
 * Shows a message box through ShowMessageBox, presses one key in it and checks the answer that
 * comes back. The data rows pair a set of buttons and an icon with Enter or Escape. The call does
 * not return until the box is answered, so a polling timer fires inside it, notes how the box
 * looks and then sends the key. The comparisons follow once the box has closed.
 */
#include "MessageBoxes.h"
#include "AppTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using quind::MessageAnswer;
using quind::MessageButtons;
using quind::MessageIcon;

// Test columns carry their values in a QVariant, which needs these types declared as metatypes.
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(MessageAnswer)

class MessageBoxesTest final : public QObject {
    Q_OBJECT

private slots:
    void answersWithTheButtonPressed_data();
    void answersWithTheButtonPressed();
};

void MessageBoxesTest::answersWithTheButtonPressed_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<int>("key");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("buttonCount");

    // The key is cast to int because a streamed value must have exactly the type of its column.
    QTest::newRow("OK by Enter") << MessageButtons::Ok << MessageIcon::None << int(Qt::Key_Return)
                                 << MessageAnswer::Ok << 1;
    // With a single button, Escape has no Cancel to choose and still answers Ok.
    QTest::newRow("OK by Escape") << MessageButtons::Ok << MessageIcon::None << int(Qt::Key_Escape)
                                  << MessageAnswer::Ok << 1;
    QTest::newRow("OK/Cancel, Enter is OK")
        << MessageButtons::OkCancel << MessageIcon::Question << int(Qt::Key_Return) << MessageAnswer::Ok << 2;
    QTest::newRow("OK/Cancel, Escape is Cancel") << MessageButtons::OkCancel << MessageIcon::Question
                                                 << int(Qt::Key_Escape) << MessageAnswer::Cancel << 2;
    QTest::newRow("Yes/No, Enter is Yes")
        << MessageButtons::YesNo << MessageIcon::None << int(Qt::Key_Return) << MessageAnswer::Yes << 2;
    QTest::newRow("Yes/No, Escape is No")
        << MessageButtons::YesNo << MessageIcon::Question << int(Qt::Key_Escape) << MessageAnswer::No << 2;
    QTest::newRow("Yes/No/Cancel, Escape is Cancel") << MessageButtons::YesNoCancel << MessageIcon::Question
                                                     << int(Qt::Key_Escape) << MessageAnswer::Cancel << 3;
}

void MessageBoxesTest::answersWithTheButtonPressed() {
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageIcon, icon);
    QFETCH(int, key);
    QFETCH(int, buttonCount);

    QString title;
    QString text;
    // Starts at an icon that no row expects, just as modality and shownButtons start at values no
    // row expects, so a poll that never saw the box cannot pass.
    QMessageBox::Icon shownIcon = QMessageBox::Warning;
    Qt::WindowModality modality = Qt::NonModal;
    int shownButtons = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the key is sent, so that no later tick presses it a second time.
        poll.stop();
        title = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        modality = box->windowModality();
        shownButtons = static_cast<int>(box->buttons().size());
        // Comes last because the key closes the box, and its properties must be read before that.
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    poll.start(10);

    MessageAnswer answer = ShowMessageBox("No help for Widget\nsecond line", buttons, icon);

    QTEST(answer, "answer");
    QCOMPARE(title, QStringLiteral("Quindaloo"));
    QCOMPARE(text, QStringLiteral("No help for Widget\nsecond line"));
    QCOMPARE(shownIcon, icon == MessageIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(shownButtons, buttonCount);
}

int main(int argc, char** argv) {
    MessageBoxesTest test;
    return RunAppTest(test, argc, argv);
}

#include "MessageBoxesTest.moc"
