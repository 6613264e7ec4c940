// SPDX-License-Identifier: MIT
// ruskel-demo-data [--places FILE] [--contacts N] [--force] FOLDER
// Writes HAMLOG.DBS, HAMLOG.DBR and HAMLOG.MAS of the demo log into FOLDER (created when
// missing). A folder that already holds a HAMLOG file, or a link at one of those names, is
// refused: it may be the user's real log. With --force the files are replaced, and a link is
// replaced itself, never written through. Other files in the folder are left alone. --contacts
// makes a larger log, to try the program on a log of the size real users keep (a RUSKEL.CFG with
// key 90 must then allow it). The place list is found beside the tool or in its installed data
// folder (--places overrides).

#include "demo/demo_data.h"
#include "ruskel_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* usage_text =
    "usage: ruskel-demo-data [--places FILE] [--contacts N] [--force] FOLDER\n"
    "  FOLDER must not hold HAMLOG.DBS, HAMLOG.DBR, HAMLOG.MAS or HAMLOG.MST (nor links of\n"
    "  those names); --force replaces them, and a link itself, not the file it leads to\n";

int usage() {
    std::fputs(usage_text, stderr);
    return 2;
}

QByteArray local(const QString& text) {
    return text.toLocal8Bit();
}

// A folder that holds a log, or links to one, is not the demo's to write: the demo would
// replace the user's contacts. Returns false when the folder is refused.
bool folder_may_take_demo(const QString& folder, bool force) {
    const QStringList found = ruskel::demo::hamlog_entries(folder);
    if (found.isEmpty())
        return true;
    if (!force) {
        std::fprintf(stderr,
                     "ruskel-demo-data: %s already holds %s; the demo is not written over a log "
                     "(or links to one). Write it into a folder of its own, for example "
                     "~/ruskel-demo, or give --force to replace those files\n",
                     local(folder).constData(), local(found.join(u", "_s)).constData());
        return false;
    }
    for (const QString& name : found) {
        const QFileInfo entry(QDir(folder).filePath(name));
        if (!entry.isSymLink())
            continue;
        // The link goes; the file it leads to is never written.
        if (!QFile::remove(entry.filePath())) {
            std::fprintf(stderr, "ruskel-demo-data: cannot remove the link %s\n",
                         local(entry.filePath()).constData());
            return false;
        }
        std::fprintf(stderr,
                     "ruskel-demo-data: removed the link %s (to %s); that file is not touched\n",
                     local(entry.filePath()).constData(), local(entry.symLinkTarget()).constData());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);

    QString places_path = ruskel::demo::find_place_list(QCoreApplication::applicationDirPath());
    QString folder;
    int contact_count = 400;
    bool force = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--help") {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (args[i] == u"--version") {
            std::printf("ruskel-demo-data %s\n",
                        QString::fromUtf16(ruskel::program_version).toLocal8Bit().constData());
            return 0;
        }
        if (args[i] == u"--force")
            force = true;
        else if (args[i] == u"--places" && i + 1 < args.size())
            places_path = args[++i];
        else if (args[i] == u"--contacts" && i + 1 < args.size()) {
            bool ok = false;
            contact_count = args[++i].toInt(&ok);
            if (!ok || contact_count < 1)
                return usage();
        } else if (folder.isEmpty() && !args[i].startsWith(u'-'))
            folder = args[i];
        else
            return usage();
    }
    if (folder.isEmpty())
        return usage();

    if (places_path.isEmpty()) {
        std::fprintf(stderr,
                     "ruskel-demo-data: the place list %s is neither beside the program "
                     "nor in its data folder; name it with --places FILE\n",
                     ruskel::demo::place_list_name().toLocal8Bit().constData());
        return 1;
    }
    const auto places = ruskel::demo::read_place_list(places_path);
    if (!places || places->empty()) {
        std::fprintf(stderr, "ruskel-demo-data: cannot read the place list %s\n",
                     places_path.toLocal8Bit().constData());
        return 1;
    }
    if (!folder_may_take_demo(folder, force))
        return 1;
    const ruskel::demo::DemoData data = ruskel::demo::make_demo_data(*places, contact_count);
    if (!ruskel::fixture::write_folder(folder, data.qsos, data.cities)) {
        std::fprintf(stderr, "ruskel-demo-data: cannot write into %s\n",
                     folder.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s: %zu contacts, %zu places\n", folder.toLocal8Bit().constData(),
                data.qsos.size(), data.cities.size());
    return 0;
}
