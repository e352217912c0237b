// The device kind: bytes to a printer device or a file standing in for one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/failure_codes.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/printer_ports.h"
#include "records/failure.h"
#include "testkit/test_helpers.h"
#include "testkit/test_machine.h"

namespace {

namespace fs = std::filesystem;

class PrinterDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable array
    // rather than a string literal; each test gets its own fresh base directory this way.
    char pattern[] = "/tmp/kv-dev-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
  }
  void TearDown() override { fs::remove_all(base_); }

  // Builds a device-kind port through the same factory the program uses, so a relative target such
  // as "lpt1.prn" is resolved against base_.
  std::unique_ptr<OutputPrinter> Port(const std::string& path) {
    Settings settings;
    settings.printerKind = PrinterKind::kDevice;
    settings.printerTarget = path;
    return MakePrinterPort(settings, base_.string(), clock_);
  }

  static std::string ReadFile(const fs::path& path) { return ReadFileBytes(path); }

  fs::path base_;
  FixedClock clock_;
};

// Codes sent before BeginJob still reach the file, and the job is appended after what the file
// already held: "earlier\r\n" then ESC G, "A-1\r\n" and all 256 byte values.
TEST_F(PrinterDevice, FileGetsExactlyTheBytesAppended) {
  std::ofstream(base_ / "lpt1.prn", std::ios::binary) << "earlier\r\n";
  auto port = Port("lpt1.prn");  // relative to the base directory
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  port->Send("\x1b");  // control codes on their own, one byte each
  port->Send("G");
  port->BeginJob();
  port->Send("A-1\r\n");
  port->Send(every);
  port->EndJob();
  EXPECT_EQ(ReadFile(base_ / "lpt1.prn"), "earlier\r\n\x1bGA-1\r\n" + every);
  EXPECT_TRUE(port->FilesMade().empty());

  auto fresh = Port("new.prn");  // a missing stand-in file is made
  fresh->BeginJob();
  fresh->Send("x");
  fresh->EndJob();
  EXPECT_EQ(ReadFile(base_ / "new.prn"), "x");
}

// Each case says where the failure shows up: /dev/full opens but its write fails, giving 27 on
// Send, while the other three cannot be opened, giving 68 on BeginJob.
TEST_F(PrinterDevice, FailuresBecomeThePrinterCodesAtTheFirstStepThatMeetsThem) {
  // A FIFO that no one has open for reading; the case expects opening it to fail with "No such
  // device or address" rather than wait for a reader.
  ASSERT_EQ(mkfifo((base_ / "noreader").c_str(), 0600), 0);
  struct Case {
    std::string path;
    int code;
    bool atBegin;  // the device cannot even be opened: the job's start says so
    std::string reason;
  };
  const Case cases[] = {
      {"/dev/full", 27, false, "/dev/full cannot be written: No space left on device"},
      {"/dev/kv-no-such-printer", 68, true,
       "/dev/kv-no-such-printer cannot be opened: No such file or directory"},
      {"missing-folder/lpt1.prn", 68, true, "lpt1.prn cannot be opened: No such file or directory"},
      {"noreader", 68, true, "noreader cannot be opened: No such device or address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto port = Port(c.path);
    if (c.atBegin) {
      EXPECT_EQ(FailureCodeOf([&] { port->BeginJob(); }), c.code);
    } else {
      port->BeginJob();
      EXPECT_EQ(FailureCodeOf([&] { port->Send("worksheet line\r\n"); }), c.code);
    }
    // Each failure leaves exactly one trouble. The reason is matched with find because the trouble
    // may hold more text around it.
    ASSERT_EQ(port->Troubles().size(), 1u);
    EXPECT_NE(port->Troubles()[0].find(c.reason), std::string::npos) << port->Troubles()[0];
  }
  EXPECT_FALSE(fs::exists("/dev/kv-no-such-printer"));  // never made in /dev
}

TEST_F(PrinterDevice, RetryAfterFailureOpensTheDeviceAgain) {
  const fs::path pipe = base_ / "port";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  DevicePrinter port(pipe.string());
  // With no reader on the FIFO, the first attempt fails as a device that cannot be opened.
  EXPECT_EQ(FailureCodeOf([&] { port.BeginJob(); }), 68);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // A failed open must not stick to the port: once a reader exists, the same port's next BeginJob
  // opens the device and raises nothing, which FailureCodeOf reports as 0.
  EXPECT_EQ(FailureCodeOf([&] { port.BeginJob(); }), 0);  // the dialog's retry
  port.Send("line\r\n");
  port.EndJob();
  char got[16] = {};
  // Six bytes arrive, exactly "line\r\n", so EndJob has delivered everything that Send was given.
  EXPECT_EQ(read(reader, got, sizeof got), 6);
  EXPECT_EQ(std::string(got, 6), "line\r\n");
  close(reader);
}

TEST_F(PrinterDevice, StalledDeviceTimesOutAndVanishedReaderIsAFault) {
  const fs::path pipe = base_ / "port";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    // A printer that takes nothing: the pipe fills and no byte moves.
    DevicePrinter port(pipe.string(), 0.2);
    port.BeginJob();
    // One megabyte is more than the pipe holds, and the reader never reads, so the write stalls.
    // With the 0.2 given to the port, it ends in 24 instead of hanging.
    EXPECT_EQ(FailureCodeOf([&] { port.Send(std::string(1 << 20, 'x')); }), 24);
  }
  // The first port is gone at the closing brace, so closing the reader leaves the FIFO with no
  // open end and its unread bytes are dropped; the new reader starts on an empty pipe.
  close(reader);
  reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DevicePrinter port(pipe.string(), 0.2);
  port.BeginJob();
  // This write succeeds, so the port is open and working before its reader vanishes.
  port.Send("a");
  close(reader);
  // Without a reader the write fails; the program must not die of SIGPIPE.
  EXPECT_EQ(FailureCodeOf([&] { port.Send("b"); }), 25);
}

// The errno-to-code table behind the tests above: ENOSPC gives the 27 of /dev/full, ETIMEDOUT the
// 24 of the stall, ENXIO and ENOENT the 68 of failed opens, and EPIPE the 25 of a vanished reader.
TEST(PrinterFailureCode, LinuxPrinterDriverErrors) {
  struct Case {
    int error;
    int code;
  };
  const Case cases[] = {{ENOSPC, 27}, {EIO, 25},   {ENOENT, 68}, {ENODEV, 68},    {ENXIO, 68},
                        {EACCES, 68}, {EPERM, 68}, {EBUSY, 68},  {ETIMEDOUT, 24}, {EPIPE, 25}};
  // The errno value is printed on a mismatch so the failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(PrinterFailureCode(c.error), c.code) << c.error;
}

}  // namespace
