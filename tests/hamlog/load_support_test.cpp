// SPDX-License-Identifier: MIT
#include "hamlog/load_support.h"
#include "support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

using load_support::ChunkedReader;
using load_support::DataFile;

constexpr qint64 chunk = ChunkedReader::chunk_size;

// Bytes that differ from their neighbours, so a slice read from the wrong place shows.
QByteArray numbered_bytes(qint64 n) {
    QByteArray bytes(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

QByteArray view_bytes(QByteArrayView view) {
    return view.toByteArray();
}

// One reader through a sequence of reads, as the readers of the data files make them: forwards,
// across the end of the chunk read last, up to the end of the file, past it, and back.
TEST(ChunkedReader, BytesFromHandsOutWhatTheFileHoldsFromAnOffset) {
    const qint64 size = 2 * chunk + 100;
    const QByteArray file_bytes = numbered_bytes(size);
    TempFolder folder;
    folder.write(u"data"_s, file_bytes);
    const DataFile file(folder.file(u"data"_s));
    ASSERT_TRUE(file.is_open());
    ChunkedReader reader(file);

    struct Case {
        const char* what;
        qint64 offset;
        qint64 longest;
        qint64 expected_size; // bytes from offset, 0 when none
    };
    const Case cases[] = {
        {"the first bytes", 0, 139, 139},
        {"inside the chunk read last", 1000, 139, 139},
        {"up to the last byte of the chunk", chunk - 139, 139, 139},
        {"across the end of the chunk read last", 2 * chunk - 50, 139, 139},
        {"fewer where the file ends first", size - 10, 139, 10},
        {"the last byte", size - 1, 139, 1},
        {"at the end of the file", size, 139, 0},
        {"beyond the end", size + 5, 139, 0},
        {"before the start", -1, 139, 0},
        {"back before the chunk read last", 5, 139, 139},
        {"a whole chunk", 3, chunk, chunk},
        {"more than a chunk", 3, chunk + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArrayView got = reader.bytes_from(c.offset, c.longest);
        ASSERT_EQ(got.size(), c.expected_size);
        if (c.expected_size > 0) {
            EXPECT_EQ(view_bytes(got), file_bytes.mid(c.offset, c.expected_size));
        }
    }
}

TEST(ChunkedReader, BytesAtHandsOutExactlyTheBytesAskedForOrNothing) {
    const qint64 size = chunk + 10;
    const QByteArray file_bytes = numbered_bytes(size);
    TempFolder folder;
    folder.write(u"data"_s, file_bytes);
    const DataFile file(folder.file(u"data"_s));
    ChunkedReader reader(file);

    struct Case {
        const char* what;
        qint64 offset;
        qint64 length;
        bool inside;
    };
    const Case cases[] = {
        {"a record", 20, 58, true},
        {"the last bytes", size - 3, 3, true},
        {"one byte past the end", size - 2, 3, false},
        {"a whole chunk", 10, chunk, true},
        {"more than a chunk", 0, chunk + 1, false},
        {"no bytes at the end", size, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* got = reader.bytes_at(c.offset, c.length);
        ASSERT_EQ(got != nullptr, c.inside);
        if (c.inside) {
            EXPECT_EQ(QByteArray(got, c.length), file_bytes.mid(c.offset, c.length));
        }
    }
}

// The next reader's buffer is often the memory the reader before gave back: it must not see the
// bytes left in it. A file cut short after it was opened reads as nothing.
TEST(ChunkedReader, AReaderAfterAnotherReadsItsOwnFile) {
    TempFolder folder;
    const QByteArray first = numbered_bytes(500);
    const QByteArray second = QByteArray(300, 'x') + QByteArray(200, 'y');
    folder.write(u"first"_s, first);
    folder.write(u"second"_s, second);
    {
        const DataFile file(folder.file(u"first"_s));
        ChunkedReader reader(file);
        ASSERT_EQ(view_bytes(reader.bytes_from(0, 139)), first.left(139));
    }
    const DataFile file(folder.file(u"second"_s));
    ChunkedReader reader(file);
    EXPECT_EQ(view_bytes(reader.bytes_from(250, 100)), second.mid(250, 100));
    ASSERT_TRUE(QFile::resize(folder.file(u"second"_s), 100));
    EXPECT_EQ(reader.bytes_from(50, 20).size(), 0); // before the chunk read last: read again
}

} // namespace
} // namespace ruskel::testing
