#pragma once
// A private CUPS scheduler for tests: cupsd runs in the foreground with its
// configuration, spool, cache, logs and socket in a temporary folder, so the
// machine's printing setup is left as it is. While it runs, CUPS_SERVER
// names its socket, so the program's printing (Qt's CUPS support) and the
// CUPS commands see its queues and no others.
//
//   CupsScheduler cups;
//   if (!cups.Running()) GTEST_SKIP() << cups.Failure();
//   ASSERT_TRUE(cups.AddFileQueue("kody")) << cups.Failure();
//   ... print on the queue "kody" ...
//   ASSERT_TRUE(cups.WaitForJobs(std::chrono::seconds(20))) << cups.Log();
//   read cups.OutputFile("kody")
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CupsScheduler {
public:
    // Starts the scheduler; Running() tells whether it did, Failure() why not.
    CupsScheduler();
    // Stops it, gives CUPS_SERVER back its former value and removes the folder.
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    bool Running() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    std::string Socket() const;

    // Adds an enabled queue whose jobs, as PDF after CUPS's own page
    // selection and copies, are written to OutputFile(name), each job over
    // the last. False (and Failure() says why) when lpadmin refuses.
    bool AddFileQueue(const std::string& name);
    std::string OutputFile(const std::string& queue) const;

    // Makes the queue refuse new jobs with that reason, or take them again.
    bool RejectJobs(const std::string& queue, const std::string& reason);
    bool AcceptJobs(const std::string& queue);

    // Stops the scheduler, as if it had gone down; the folder stays.
    void Stop();

    // The attributes of the newest job the scheduler knows, pending or
    // completed, each as CUPS writes its value ("copies" "2", "sides"
    // "two-sided-long-edge"); empty when there is no job.
    std::map<std::string, std::string> NewestJobAttributes() const;

    // Waits until no job is pending or printing. False on timeout.
    bool WaitForJobs(std::chrono::milliseconds timeout);
    // The names of the jobs that CUPS has completed, oldest first.
    std::string CompletedJobs();

    // The scheduler's error log, for messages of failed tests.
    std::string Log() const;

private:
    std::string Path(const char* relative) const;
    std::map<std::string, std::string> JobAttributesOnce() const;
    std::vector<std::map<std::string, std::string>> JobsOf(struct _ipp_s* request) const;
    bool Command(const char* program, const QStringList& arguments, std::string* output = nullptr);
    // A command that changes the scheduler; when it fails, Failure() gives
    // failure and the command's output.
    bool Administer(const char* program, const QStringList& arguments, const std::string& failure);

    QTemporaryDir dir_;
    QProcess cupsd_;
    std::optional<std::string> formerServer_;
    std::string failure_;
};
