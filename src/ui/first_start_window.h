// SPDX-License-Identifier: MIT
#pragma once
// The window of the first start from the desktop menu: it says what the program needs, lets the
// user choose the folder of the HAMLOG files and writes their paths into the launcher's
// RUSKEL.CFG. It runs before the program, in a helper of its own, so the program's start-up
// stays as it is.

#include "app/first_start.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace ruskel {

class FirstStartWindow : public QDialog {
public:
    // folder: where the launcher starts the program; cfg_path: its RUSKEL.CFG.
    FirstStartWindow(const QString& folder, const QString& cfg_path);

    // Takes the folder as the folder chooser gives it: shows what it holds and, when all three
    // files are there, lets 開始 write them.
    void take_folder(const QString& chosen);

    // 開始: writes the paths; the window closes accepted when they are written.
    void on_start_click();

    QLabel* folder_label() const { return m_folder_label; }
    QLabel* result_label() const { return m_result_label; }
    QPushButton* choose_button() const { return m_choose_button; }
    QPushButton* start_button() const { return m_start_button; }
    QPushButton* cancel_button() const { return m_cancel_button; }

private:
    void on_choose_click();

    QString m_folder;
    QString m_cfg_path;
    DataFolderFiles m_files;
    QLabel* m_folder_label = nullptr;
    QLabel* m_result_label = nullptr;
    QPushButton* m_choose_button = nullptr;
    QPushButton* m_start_button = nullptr;
    QPushButton* m_cancel_button = nullptr;
};

} // namespace ruskel
