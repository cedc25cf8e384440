// The tests' CSV reader against the examples of RFC 4180, so that what it
// reads back from an export can be trusted.

#include "tests/exchange/Rfc4180Reader.h"

#include <gtest/gtest.h>

namespace {

TEST(Rfc4180Reader, ReadsTheExamplesOfRfc4180) {
    const struct {
        QString text;
        QList<QStringList> records;
    } cases[] = {
        {"aaa,bbb,ccc\r\nzzz,yyy,xxx\r\n", {{"aaa", "bbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"aaa,bbb,ccc\r\nzzz,yyy,xxx", {{"aaa", "bbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"field_name,field_name,field_name\r\naaa,bbb,ccc\r\n",
         {{"field_name", "field_name", "field_name"}, {"aaa", "bbb", "ccc"}}},
        {"aaa, bbb ,ccc\r\n", {{"aaa", " bbb ", "ccc"}}},
        {"\"aaa\",\"bbb\",\"ccc\"\r\nzzz,yyy,xxx", {{"aaa", "bbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"\"aaa\",\"b\r\nbb\",\"ccc\"\r\nzzz,yyy,xxx",
         {{"aaa", "b\r\nbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"\"aaa\",\"b\"\"bb\",\"ccc\"", {{"aaa", "b\"bb", "ccc"}}},
        {"\"a,b\",\"\",,\"\"\"\"\r\n", {{"a,b", "", "", "\""}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCsv(c.text), c.records) << c.text.toStdString();
}

TEST(Rfc4180Reader, AnUndoubledQuoteDoesNotReadBackAsTheValue) {
    // What a writer that leaves inner quotes single produces.
    EXPECT_NE(ReadCsv("\"Say \"hi\"\",\"next\"\r\n"), (QList<QStringList>{{"Say \"hi\"", "next"}}));
}

} // namespace
