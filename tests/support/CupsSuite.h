#pragma once
// A test suite that shares one private CUPS scheduler with one queue writing
// a PDF file. Every test is skipped, with the reason, where the scheduler
// cannot start; each begins with no output file of the queue.
#include "tests/support/CupsScheduler.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>

template <class Base = ::testing::Test>
class CupsSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        cups_ = std::make_unique<CupsScheduler>();
        if (cups_->Running())
            queueAdded_ = cups_->AddFileQueue(kQueue);
    }
    static void TearDownTestSuite() { cups_.reset(); }

    void SetUp() override
    {
        if (!cups_->Running())
            GTEST_SKIP() << "no private CUPS scheduler: " << cups_->Failure();
        ASSERT_TRUE(queueAdded_) << cups_->Failure();
        Base::SetUp();
        QFile::remove(QString::fromStdString(Output()));
    }

    // The file the queue writes a job into.
    static std::string Output() { return cups_->OutputFile(kQueue); }

    static constexpr const char* kQueue = "kody-pdf";
    static inline std::unique_ptr<CupsScheduler> cups_;
    static inline bool queueAdded_ = false;
};
