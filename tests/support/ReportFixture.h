#pragma once

#include "AppFixture.h"

#include "invoicing/reports/MainDataEnvironment.h"

// A program-level test of the printed reports: the report data source is
// fresh before and after, since it keeps its own connection to the copy.
class ReportFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ResetMainDataEnvironment();
    }
    void TearDown() override {
        ResetMainDataEnvironment();
        AppFixture::TearDown();
    }
};
