// SPDX-License-Identifier: MIT
// The floor of the start-up figures that x_startup_bench takes on a real X server: the least a
// Qt Widgets program does before its first paint and before it paints an answer to Enter. One
// window with a text box over a list, about the size of the callsign window; Enter puts one
// line into the list. It reads no files.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare Qt window"));
    auto* keyword_box = new QLineEdit(&window);
    auto* result_list = new QListWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(keyword_box);
    layout->addWidget(result_list);
    QObject::connect(keyword_box, &QLineEdit::returnPressed, result_list, [=] {
        result_list->clear();
        result_list->addItem(keyword_box->text());
        result_list->setCurrentRow(0);
    });
    window.resize(640, 480);
    window.show();
    keyword_box->setFocus();
    return QApplication::exec();
}
