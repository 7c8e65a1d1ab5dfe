/*
 * Runs a private CUPS scheduler out of a temporary folder and points this process at it through
 * CUPS_SERVER. The constructor writes the configuration, starts cupsd and polls until it answers;
 * when a step fails it leaves the reason in failure_ and returns early. Queues are managed and
 * jobs awaited with the CUPS command-line tools, while job attributes are read over IPP on the
 * same socket. A queue has to be added before a job is sent to it, and WaitForJobs belongs before
 * reading the queue's output file. The destructor stops the scheduler, then puts the former server
 * setting back.
 */
#include "CupsScheduler.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace {

const char* const kServerVariable = "CUPS_SERVER";

// A queue that hands the job, as PDF after CUPS's own page selection,
// scaling and copies (cups-filters' pdftopdf), to its device unchanged.
const char* const kPdfFilePpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFFILE.PPD"
*Manufacturer: "Test"
*Product: "(PDF File)"
*ModelName: "PDF File"
*ShortNickName: "PDF File"
*NickName: "PDF File"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsManualCopies: True
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 pdftopdf"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)ppd";

// Searches PATH first and then the system folders, since sbin is often absent from an ordinary
// user's PATH. The result is empty when neither has the program.
std::string FindProgram(const char* name)
{
    QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    return found.toStdString();
}

// A short write counts as failure too, because the number of bytes written must equal the size of
// the text.
bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The CUPS client library keeps the server it found first, and its
// connection, for the rest of the process: where a test already printed,
// make it look again, so that it follows CUPS_SERVER from now on.
void ForgetCupsServer()
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so this call
    // never loads it.
    void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return; // not loaded: it will read CUPS_SERVER when it is
    using SetServer = void (*)(const char*);
    // A null server drops the remembered one, and the library goes back to its default, which
    // CUPS_SERVER sets. The variable must therefore be changed before this function is called.
    if (auto setServer = reinterpret_cast<SetServer>(dlsym(library, "cupsSetServer")))
        setServer(nullptr);
    // Gives back the reference that dlopen took; the library stays loaded for its other users.
    dlclose(library);
}

// cupsd leaves folders without write permission (its certificates); open
// them up so that the folder can go.
void MakeRemovable(const QString& root)
{
    // Folders are enough: deleting an entry needs write permission on the folder holding it, not
    // on the file itself.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// The X characters are replaced to make a unique name. The path should stay short, because the
// socket lies inside and Unix socket paths have a small fixed limit, 108 bytes on Linux.
CupsScheduler::CupsScheduler() : dir_(QStringLiteral("/tmp/kody-cups-XXXXXX"))
{
    // Saved ahead of the early returns, because the destructor runs after those as well and
    // removes the variable if nothing was saved.
    if (const char* former = std::getenv(kServerVariable))
        formerServer_ = former;
    const std::string cupsd = FindProgram("cupsd");
    if (cupsd.empty() || FindProgram("lpadmin").empty() || FindProgram("lpstat").empty()) {
        failure_ = "the CUPS scheduler and its commands (cupsd, lpadmin, lpstat) are not installed";
        return;
    }
    if (!dir_.isValid()) {
        failure_ = "cannot create a folder for the scheduler: " + dir_.errorString().toStdString();
        return;
    }
    // The filters run as the scheduler's user (lp when it runs as root),
    // which must reach the spool inside.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));

    // The scheduler listens on the socket file alone, with no network port. Allowing every
    // operation without authentication lets lpadmin and the other commands run without a password,
    // and the private values set to none keep attributes such as the job name readable.
    const QByteArray cupsdConf = "Listen " + QByteArray::fromStdString(Socket()) + "\n"
        "LogLevel warn\n"
        "Browsing No\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n"
        "  JobPrivateAccess all\n  JobPrivateValues none\n"
        "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
        "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
        "</Policy>\n";
    const auto at = [this](const char* relative) { return QByteArray::fromStdString(Path(relative)); };
    const QByteArray filesConf = "ServerRoot " + at("etc") + "\n"
        "RequestRoot " + at("spool") + "\n"
        "TempDir " + at("spool/tmp") + "\n"
        "CacheDir " + at("cache") + "\n"
        "StateDir " + at("state") + "\n"
        "ErrorLog " + at("log/error_log") + "\n"
        "AccessLog " + at("log/access_log") + "\n"
        "PageLog " + at("log/page_log") + "\n"
        "Printcap " + at("state/printcap") + "\n"
        "FileDevice Yes\n";
    if (!WriteFile(QString::fromStdString(Path("etc/cupsd.conf")), cupsdConf) ||
        !WriteFile(QString::fromStdString(Path("etc/cups-files.conf")), filesConf) ||
        !WriteFile(QString::fromStdString(Path("pdf-file.ppd")), kPdfFilePpd)) {
        failure_ = "cannot write the scheduler's configuration";
        return;
    }

    // The variable comes first and the library is reset after it; the other way round it could
    // pick up the former server again.
    setenv(kServerVariable, Socket().c_str(), 1);
    ForgetCupsServer();
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // Output goes to a file, so no pipe has to be drained while cupsd runs, and Log() can read it
    // later.
    cupsd_.setStandardOutputFile(QString::fromStdString(Path("log/cupsd_output")));
    // With -f cupsd stays in the foreground, so the process held here is the scheduler itself and
    // Stop() can end it.
    cupsd_.start(QString::fromStdString(cupsd),
                 {QStringLiteral("-f"), QStringLiteral("-c"), QString::fromStdString(Path("etc/cupsd.conf")),
                  QStringLiteral("-s"), QString::fromStdString(Path("etc/cups-files.conf"))});
    if (!cupsd_.waitForStarted(5000)) {
        failure_ = "cupsd does not start: " + cupsd_.errorString().toStdString();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        std::string status;
        // The socket file may exist before the scheduler answers, so lpstat must succeed as well,
        // and its text is checked because it can report a scheduler that is not running.
        if (QFileInfo::exists(QString::fromStdString(Socket())) && Command("lpstat", {QStringLiteral("-r")}, &status) &&
            status.find("not running") == std::string::npos)
            break;
        if (cupsd_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline) {
            failure_ = "the CUPS scheduler did not come up: " + Log();
            return;
        }
        QThread::msleep(50);
    }
}

CupsScheduler::~CupsScheduler()
{
    // cupsd has to be gone before the permissions are changed below, since a running one could
    // still create folders.
    Stop();
    if (formerServer_)
        setenv(kServerVariable, formerServer_->c_str(), 1);
    else
        unsetenv(kServerVariable);
    ForgetCupsServer();
    if (dir_.isValid())
        MakeRemovable(dir_.path());
}

void CupsScheduler::Stop()
{
    // Asks politely first and kills only after ten seconds. A second call on a stopped scheduler
    // does nothing, so the destructor may follow an explicit Stop().
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
}

std::string CupsScheduler::Path(const char* relative) const
{
    return dir_.filePath(QString::fromLatin1(relative)).toStdString();
}

std::string CupsScheduler::Socket() const
{
    return Path("cups.sock");
}

// Returns true only for a normal exit with code 0. The output is filled in even when the program
// exits with an error, which gives Administer its message; if the program cannot start or runs
// past 15 seconds, output is left untouched.
bool CupsScheduler::Command(const char* program, const QStringList& arguments, std::string* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Names the socket explicitly, so the command reaches this scheduler whatever the variable
    // holds in the test process by then.
    environment.insert(QString::fromLatin1(kServerVariable), QString::fromStdString(Socket()));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(FindProgram(program)), arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    const std::string text = process.readAll().toStdString();
    if (output)
        *output = text;
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Success leaves failure_ as it was, so an earlier message can still be there after a call that
// worked.
bool CupsScheduler::Administer(const char* program, const QStringList& arguments, const std::string& failure)
{
    std::string output;
    if (Command(program, arguments, &output))
        return true;
    failure_ = failure + ": " + output;
    return false;
}

bool CupsScheduler::AddFileQueue(const std::string& name)
{
    if (!Running())
        return false;
    return Administer("lpadmin",
                      {QStringLiteral("-p"), QString::fromStdString(name), QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("file://") + QString::fromStdString(OutputFile(name)), QStringLiteral("-P"),
                       QString::fromStdString(Path("pdf-file.ppd"))},
                      "lpadmin cannot add the queue " + name);
}

bool CupsScheduler::RejectJobs(const std::string& queue, const std::string& reason)
{
    return Administer("cupsreject", {QStringLiteral("-r"), QString::fromStdString(reason), QString::fromStdString(queue)},
                      "cupsreject fails on " + queue);
}

bool CupsScheduler::AcceptJobs(const std::string& queue)
{
    return Administer("cupsaccept", {QString::fromStdString(queue)}, "cupsaccept fails on " + queue);
}

std::map<std::string, std::string> CupsScheduler::NewestJobAttributes() const
{
    // Just after a job ends the scheduler may answer with a few of its
    // attributes only, until it has them back from its spool.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::map<std::string, std::string> job = JobAttributesOnce();
        // Ends on an empty map, meaning no job was found, on a job with its name, or at the
        // deadline; in the last case the caller gets the incomplete attributes.
        if (job.empty() || job.count("job-name") || std::chrono::steady_clock::now() > deadline)
            return job;
        QThread::msleep(50);
    }
}

// The jobs of the scheduler's answer to the request, each a group of
// attributes by name.
std::vector<std::map<std::string, std::string>> CupsScheduler::JobsOf(ipp_t* request) const
{
    std::vector<std::map<std::string, std::string>> jobs;
    http_t* http = httpConnect2(Socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 10000, nullptr);
    if (!http) {
        // cupsDoRequest frees the request it is given; without a connection it is never called, so
        // the request is freed here.
        ippDelete(request);
        return jobs;
    }
    // A failed request gives a null response, which the ipp calls below accept, and the result is
    // then an empty list.
    ipp_t* response = cupsDoRequest(http, request, "/");
    bool inJob = false;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // A nameless separator or another group ends the current job. For job-id 4, separator,
        // job-id 5, the separator clears inJob and the second id opens a new map.
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) {
            inJob = false;
            continue;
        }
        if (!inJob)
            jobs.emplace_back();
        inJob = true;
        char value[1024];
        // Text longer than 1023 characters is cut to fit the buffer.
        ippAttributeString(a, value, sizeof value);
        jobs.back()[ippGetName(a)] = value;
    }
    ippDelete(response);
    httpClose(http);
    return jobs;
}

std::map<std::string, std::string> CupsScheduler::JobAttributesOnce() const
{
    // Two requests are made: this one fetches just the ids of all jobs, finished ones included,
    // and the second asks for everything about the highest.
    ipp_t* list = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(list, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(list, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(list, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    // CUPS numbers jobs from 1, so 0 can stand for none. Taking the maximum makes the order of the
    // answer irrelevant: 3, 7, 5 gives 7.
    int newest = 0;
    for (const auto& job : JobsOf(list))
        if (job.count("job-id"))
            newest = std::max(newest, std::stoi(job.at("job-id")));
    if (newest == 0)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(newest);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    const auto jobs = JobsOf(request);
    return jobs.empty() ? std::map<std::string, std::string>{} : jobs.front();
}

// AddFileQueue uses this same path as the queue's device, so a queue named q writes to out/q.pdf.
std::string CupsScheduler::OutputFile(const std::string& queue) const
{
    return Path("out") + "/" + queue + ".pdf";
}

bool CupsScheduler::WaitForJobs(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string pending;
        // lpstat -o lists unfinished jobs on all queues, so blank output means none are left. The
        // command must also succeed, or a failure without output would pass for an empty list.
        // Cancelled jobs leave the list too, so true does not prove that anything was printed.
        if (Command("lpstat", {QStringLiteral("-o")}, &pending) && pending.find_first_not_of(" \n") == std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(50);
    }
}

std::string CupsScheduler::CompletedJobs()
{
    std::string jobs;
    // -W has to stand before -o to apply to it.
    Command("lpstat", {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")}, &jobs);
    return jobs;
}

std::string CupsScheduler::Log() const
{
    std::string log;
    for (const char* file : {"log/error_log", "log/cupsd_output"}) {
        QFile f(QString::fromStdString(Path(file)));
        // A log that does not exist yet is skipped, so this also works when cupsd never started.
        if (f.open(QIODevice::ReadOnly))
            log += f.readAll().toStdString();
    }
    return log;
}
