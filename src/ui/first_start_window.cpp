// SPDX-License-Identifier: MIT
#include "ui/first_start_window.h"

#include "ui/fonts.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

QString explanation(const QString& folder) {
    return u"Ruskel Browser は Turbo HAMLOG のファイル HAMLOG.DBS、HAMLOG.DBR、"_s
           u"HAMLOG.MAS（または HAMLOG.MST）を読み込んで検索します（ファイルには書き込みません）。\n\n"_s
           u"次のフォルダーには HAMLOG のファイルがなく、環境設定ファイル RUSKEL.CFG にも"_s
           u"パスが設定されていません。\n　"_s +
           QDir::toNativeSeparators(folder) +
           u"\n\nHAMLOG のファイルがあるフォルダーを選んで下さい。そのパスを RUSKEL.CFG に"_s
           u"書き込んでから起動します（RUSKEL.CFG のほかの行はそのまま残ります）。\n"_s
           u"起動前に HAMLOG のファイルのバックアップをとって下さい。"_s;
}

QLabel* wrapped_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

FirstStartWindow::FirstStartWindow(const QString& folder, const QString& cfg_path)
    : m_folder(folder), m_cfg_path(cfg_path) {
    setWindowTitle(u"Ruskel Browser の初回起動"_s);
    setFont(program_font(u"ＭＳ ゴシック"_s, 10.5));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrapped_label(explanation(folder), this));
    m_folder_label = wrapped_label(u"選んだフォルダー: （まだ選んでいません）"_s, this);
    layout->addWidget(m_folder_label);
    m_result_label = wrapped_label(QString(), this);
    layout->addWidget(m_result_label);

    auto* buttons = new QHBoxLayout();
    m_choose_button = new QPushButton(u"フォルダーを選ぶ..."_s, this);
    m_start_button = new QPushButton(u"設定して起動"_s, this);
    m_cancel_button = new QPushButton(u"キャンセル"_s, this);
    m_start_button->setEnabled(false);
    buttons->addWidget(m_choose_button);
    buttons->addStretch();
    buttons->addWidget(m_start_button);
    buttons->addWidget(m_cancel_button);
    layout->addLayout(buttons);
    connect(m_choose_button, &QPushButton::clicked, this, [this] { on_choose_click(); });
    connect(m_start_button, &QPushButton::clicked, this, [this] { on_start_click(); });
    connect(m_cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    m_choose_button->setDefault(true);
    resize(640, sizeHint().height());
}

void FirstStartWindow::on_choose_click() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, u"HAMLOG のファイルがあるフォルダー"_s, QDir::homePath());
    if (!chosen.isEmpty())
        take_folder(chosen);
}

void FirstStartWindow::take_folder(const QString& chosen) {
    m_files = data_files_in(chosen);
    m_folder_label->setText(u"選んだフォルダー: "_s + QDir::toNativeSeparators(chosen));
    QStringList missing;
    if (m_files.dbs_path.isEmpty())
        missing.append(u"HAMLOG.DBS"_s);
    if (m_files.dbr_path.isEmpty())
        missing.append(u"HAMLOG.DBR"_s);
    if (m_files.mas_path.isEmpty())
        missing.append(u"HAMLOG.MAS（HAMLOG.MST）"_s);
    if (missing.isEmpty())
        m_result_label->setText(u"HAMLOG のファイルが見つかりました。"_s);
    else
        m_result_label->setText(u"このフォルダーには "_s + missing.join(u"、"_s) +
                                u" がありません。別のフォルダーを選んで下さい。"_s);
    m_start_button->setEnabled(m_files.complete());
    if (m_files.complete())
        m_start_button->setDefault(true);
}

void FirstStartWindow::on_start_click() {
    if (!m_files.complete())
        return;
    const FileWriteResult written = write_data_paths(m_cfg_path, m_files);
    if (!written.ok()) {
        m_result_label->setText(written.message_ja());
        return;
    }
    accept();
}

} // namespace ruskel
