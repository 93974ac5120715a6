// A print system of the test's own: a CUPS scheduler started in a private
// folder, listening only on a socket there, with PDF queues that hold every
// job, so it stays in the spool for the test to read back. The machine's own
// printers and scheduler are never touched.
#pragma once

#include <cups/cups.h>
#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <vector>

namespace tarvex::testing {

class CupsScheduler {
 public:
  struct Job {
    int id = 0;
    QString title;  // the job's name
    QString file;   // the document as the queue received it
  };

  // Starts the scheduler and points this process's print calls at it: call it
  // before anything asks the print system. skipReason() says why it could not.
  CupsScheduler() : dir_(QDir::tempPath() + QStringLiteral("/tarvex-cups-XXXXXX")) {
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    // Debian keeps the administration tools in sbin, which a user's PATH lacks.
    for (const char* tool : {"cupsd", "lpadmin", "cupsenable", "cupsdisable", "cupsaccept", "cupsreject"}) {
      const QString name = QString::fromLatin1(tool);
      QString path = QStandardPaths::findExecutable(name, sbin);
      if (path.isEmpty()) path = QStandardPaths::findExecutable(name);
      tools_.insert(name, path);
    }
    cupsd_ = tools_.value(QStringLiteral("cupsd"));
    lpadmin_ = tools_.value(QStringLiteral("lpadmin"));
    const bool toolsMissing = std::any_of(tools_.cbegin(), tools_.cend(), [](const QString& p) { return p.isEmpty(); });
    if (toolsMissing || QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty()) {
      reason_ = QStringLiteral("no CUPS scheduler here (scripts/install-deps installs cups-daemon and cups-client)");
      return;
    }
    if (!dir_.isValid() || dir_.path().size() > 90) {
      reason_ = QStringLiteral("no private folder for the scheduler's socket");
      return;
    }
    for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log"}) QDir(dir_.path()).mkdir(sub);
    const QString d = dir_.path();
    write(QStringLiteral("etc/cupsd.conf"),
          QStringLiteral("LogLevel warn\n"
                         "Listen %1/sock\n"
                         "Browsing No\n"
                         "WebInterface No\n"
                         "DefaultAuthType None\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                         "  </Limit>\n</Policy>\n")
              .arg(d));
    write(QStringLiteral("etc/cups-files.conf"),
          QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                         "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                         "PageLog %1/log/page_log\n")
              .arg(d));
    qputenv("CUPS_SERVER", (d + QStringLiteral("/sock")).toUtf8());
    qputenv("CUPS_SERVERROOT", (d + QStringLiteral("/etc")).toUtf8());
    qunsetenv("PRINTER");  // either would choose the default printer instead of the scheduler
    qunsetenv("LPDEST");

    server_.setProgram(cupsd_);
    server_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/etc/cupsd.conf"),
                          QStringLiteral("-s"), d + QStringLiteral("/etc/cups-files.conf")});
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(d + QStringLiteral("/log/cupsd.out"));
    // A test that dies takes its scheduler with it.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server_.start();
    for (int i = 0; i < 100; ++i) {
      if (server_.state() == QProcess::NotRunning) break;
      if (QFile::exists(d + QStringLiteral("/sock")) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")})) return;
      QThread::msleep(100);
    }
    reason_ = QStringLiteral("the private CUPS scheduler did not start: ") + log();
  }

  ~CupsScheduler() { stop(); }

  // Stops the scheduler, as when the print system is down.
  void stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(10000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }

  bool running() const { return server_.state() != QProcess::NotRunning; }
  QString skipReason() const { return reason_; }

  // A PDF queue (documents go to it as they are) whose printer has paper
  // ("A4", "Letter" or "Legal") by default, an unprintable edge of edge points
  // on every side, and the three papers to choose from.
  bool addQueue(const QString& name, const QString& paper, int edge) {
    struct Size {
      const char* key;
      int w, h;
    };
    const Size sizes[] = {{"A4", 595, 842}, {"Letter", 612, 792}, {"Legal", 612, 1008}};
    QString sizeLines, regionLines, areaLines, dimensionLines;
    for (const Size& s : sizes) {
      const QString key = QString::fromLatin1(s.key);
      const QString setup = QStringLiteral("\"<</PageSize[%1 %2]>>setpagedevice\"\n").arg(s.w).arg(s.h);
      sizeLines += QStringLiteral("*PageSize %1: ").arg(key) + setup;
      regionLines += QStringLiteral("*PageRegion %1: ").arg(key) + setup;
      areaLines +=
          QStringLiteral("*ImageableArea %1: \"%2 %2 %3 %4\"\n").arg(key).arg(edge).arg(s.w - edge).arg(s.h - edge);
      dimensionLines += QStringLiteral("*PaperDimension %1: \"%2 %3\"\n").arg(key).arg(s.w).arg(s.h);
    }
    const QString ppd =
        QStringLiteral(
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
            "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TARVEX.PPD\"\n*Manufacturer: \"Tarvex\"\n"
            "*Product: \"(Test)\"\n*ModelName: \"Test PDF printer\"\n*ShortNickName: \"Test PDF printer\"\n"
            "*NickName: \"Test PDF printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
            "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
            "*TTRasterizer: Type42\n*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
            "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: %1\n%2"
            "*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
            "*DefaultPageRegion: %1\n%3*CloseUI: *PageRegion\n*DefaultImageableArea: %1\n%4"
            "*DefaultPaperDimension: %1\n%5")
            .arg(paper, sizeLines, regionLines, areaLines, dimensionLines);
    const QString file = QStringLiteral("etc/") + name + QStringLiteral(".ppd.in");
    write(file, ppd);
    // Accepting jobs and holding them, not printing them: each stays in the spool.
    return run(lpadmin_, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null"), QStringLiteral("-P"), dir_.filePath(file),
                          QStringLiteral("-o"), QStringLiteral("job-hold-until-default=indefinite")});
  }

  // cupsdisable / cupsenable: a paused queue takes jobs and keeps them waiting.
  bool pause(const QString& name, bool paused) {
    return paused ? run(tools_.value(QStringLiteral("cupsdisable")),
                        {QStringLiteral("-r"), QStringLiteral("toner low"), name})
                  : run(tools_.value(QStringLiteral("cupsenable")), {name});
  }

  bool setDefault(const QString& name) { return run(lpadmin_, {QStringLiteral("-d"), name}); }
  // cupsaccept / cupsreject, with the reason a refusing queue gives.
  bool acceptJobs(const QString& name, bool accept) {
    return accept ? run(tools_.value(QStringLiteral("cupsaccept")), {name})
                  : run(tools_.value(QStringLiteral("cupsreject")),
                        {QStringLiteral("-r"), QStringLiteral("out of paper"), name});
  }

  // Every job the queue received, oldest first.
  std::vector<Job> jobs(const QString& name) const {
    cups_job_t* list = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> out;
    for (int i = 0; i < n; ++i)
      out.push_back({list[i].id, QString::fromUtf8(list[i].title),
                     dir_.filePath(QStringLiteral("spool/d%1-001").arg(list[i].id, 5, 10, QLatin1Char('0')))});
    cupsFreeJobs(n, list);
    std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return out;
  }

  QString log() const {
    QString text;
    for (const char* f : {"log/cupsd.out", "log/error_log"}) {
      QFile file(dir_.filePath(QString::fromLatin1(f)));
      if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text.right(2000);
  }

 private:
  void write(const QString& name, const QString& text) {
    QFile f(dir_.filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
  }
  bool run(const QString& program, const QStringList& args) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  QTemporaryDir dir_;
  QHash<QString, QString> tools_;  // administration tool -> its path
  QString cupsd_, lpadmin_, reason_;
  QProcess server_;
};

}  // namespace tarvex::testing
