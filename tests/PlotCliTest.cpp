// Runs the built plotvane-plot, and the window program's command line, as a user's shell would.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Shell.h"

namespace {

struct PlotRun {
    int status;
    std::string err;
    std::string out;
};

std::string Temporary(const std::string& name) {
    return testing::TempDir() + "/plotvane_plot_" + std::to_string(getpid()) + "_" + name;
}

// `program` with `args`; standard output goes to `stdoutTo` when given, else it is read.
PlotRun Run(const std::string& program, std::initializer_list<std::string> args,
            const std::string& stdoutTo = "") {
    const std::string err = Temporary("err"), out = Temporary("out");
    std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + Quote(program);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    cmd += " >" + Quote(stdoutTo.empty() ? out : stdoutTo) + " 2>" + Quote(err);
    const int raw = std::system(cmd.c_str());
    PlotRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err), ReadFile(out)};
    std::remove(err.c_str());
    std::remove(out.c_str());
    return r;
}

PlotRun Plot(std::initializer_list<std::string> args, const std::string& stdoutTo = "") {
    return Run(PLOTVANE_PLOT, args, stdoutTo);
}

// Bad options are refused with the usage message and status 2, before anything is drawn.
TEST(PlotCli, UsageErrors) {
    const std::string png = Temporary("never.png");
    for (auto args : {std::initializer_list<std::string>{"X"},
                      {"-o", png},
                      {"-o", Temporary("x.jpg"), "X"},
                      {"-o", png, "--size", "0", "10", "X"},
                      {"-o", png, "--ppu", "2", "X"},
                      {"-o", png, "--param", "J", "1", "X"},
                      {"-o", png, "--param", "A", "1x", "X"},
                      {"-o", png, "X@Orange"},
                      {"-o", png, "X@Red@8"},
                      {"-o", png, "X@Red@1@dashes"},
                      {"-o", png, "--frobnicate", "X"},
                      {"-o", png, "-o", Temporary("second.png"), "X"},
                      {"-o", "-", "X"}, // standard output has no name to tell the format
                      {"-o", png, "--format", "jpg", "X"},
                      {"-o", png, "--format", "PNG", "X"},
                      {"-o", png, "X", "--format"}}) {
        const PlotRun r = Plot(args);
        EXPECT_EQ(r.status, 2) << *(args.end() - 1);
        EXPECT_NE(r.err.find("Usage: plotvane-plot"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::ifstream(png).good());
}

// A refused function is named with the plot page's message and makes the status 1; the others
// are still drawn.
TEST(PlotCli, RefusedFunctionsAreReported) {
    const std::string png = Temporary("refused.png");
    const PlotRun r = Plot({"-o", png, "Sin(X)", "X(", "2(X)"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotvane-plot: X(: Error: scarcity brackets\n"
                     "plotvane-plot: 2(X): Inadmissible meaning or syntax error\n");
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
    std::remove(png.c_str());
}

// PNG and SVG by the name, with options anywhere; an unwritable file says why.
TEST(PlotCli, WritesPngAndSvg) {
    const std::string png = Temporary("a.png"), svg = Temporary("a.svg");
    EXPECT_EQ(Plot({"--size", "64", "48", "-o", png, "Sin(X)@Sky Blue@3"}).status, 0);
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
    const PlotRun r = Plot({"-o", svg, "--param", "A", "2", "A*X@Red", "--", "-X@navy@2@points"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string doc = ReadFile(svg);
    EXPECT_NE(doc.find("<svg xmlns"), std::string::npos);
    EXPECT_NE(doc.find("stroke=\"#ff0000\" stroke-width=\"1\""), std::string::npos);
    EXPECT_NE(doc.find("stroke=\"#000080\" stroke-width=\"2\""), std::string::npos);
    const PlotRun failed = Plot({"-o", Temporary("no/such/dir/a.png"), "X"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("plotvane-plot: "), std::string::npos);
    std::remove(png.c_str());
    std::remove(svg.c_str());
}

// An origin beyond the range is named as such, not as "not a whole number".
TEST(PlotCli, OriginBeyondItsRangeSaysSo) {
    const PlotRun r = Plot({"-o", Temporary("far.png"), "--origin", "2000000000", "0", "X"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("from -1000000000 to 1000000000"), std::string::npos) << r.err;
}

// Special files are written into, never replaced; a failed write names the system's reason and
// leaves no partial file.
TEST(PlotCli, SpecialFilesAreWrittenIntoAndFailuresAreTold) {
    // A pipe: the reader gets the whole image, and the pipe stays a pipe.
    const std::string fifo = Temporary("pipe.svg"), got = Temporary("got.svg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string reader = "cat " + Quote(fifo) + " > " + Quote(got) + " &";
    ASSERT_EQ(std::system(reader.c_str()), 0);
    EXPECT_EQ(Plot({"-o", fifo, "X"}).status, 0);
    // The reader runs on in the background: wait for it to have the whole image.
    for (int i = 0; i < 100 && ReadFile(got).find("</svg>") == std::string::npos; ++i)
        usleep(20000);
    EXPECT_NE(ReadFile(got).find("</svg>"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A link to a full device: status 1 with the reason; the link stays.
    for (const char* name : {"full.png", "full.svg"}) {
        const std::string link = Temporary(name);
        ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
        const PlotRun r = Plot({"-o", link, "Sin(X)@Red"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
        std::remove(link.c_str());
    }
    std::remove(fifo.c_str());
    std::remove(got.c_str());
}

// A full disk (here a file size limit, which every child inherits) fails the save with the
// system's reason and status 1, and the old files stay byte for byte.
TEST(PlotCli, AFailedSaveKeepsTheOldFile) {
    const std::string scene = Temporary("kept.plotvane"), png = Temporary("kept.png");
    const std::string old(200, '#');
    for (const std::string& path : {scene, png})
        std::ofstream(path, std::ios::binary) << old;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN); // ignored across exec too
    rlimit low = limit;
    low.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const PlotRun saved = Plot({"--save-plot", scene, "Sin(X)@Red"});
    const PlotRun drawn = Plot({"-o", png, "Sin(X)@Red"});
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(saved.status, 1);
    EXPECT_EQ(saved.err, "plotvane-plot: " + scene + ": File too large\n");
    EXPECT_EQ(drawn.status, 1);
    EXPECT_EQ(drawn.err, "plotvane-plot: " + png + ": File too large\n");
    EXPECT_EQ(ReadFile(scene), old);
    EXPECT_EQ(ReadFile(png), old);
    std::remove(scene.c_str());
    std::remove(png.c_str());
}

// A plot file remembers the picture's size for the command line; --size still wins.
TEST(PlotCli, APlotFileKeepsItsSize) {
    const std::string scene = Temporary("sized.plotvane"), png = Temporary("sized.png");
    ASSERT_EQ(Plot({"--save-plot", scene, "--size", "500", "400", "Sin(X)@Red"}).status, 0);
    const struct {
        std::initializer_list<std::string> args;
        const char* size;
    } cases[] = {
        {{"-o", png, "--plot", scene}, "500 x 400"},
        {{"-o", png, "--size", "300", "200", "--plot", scene}, "300 x 200"},
        {{"-o", png, "--plot", scene, "--size", "320", "240"}, "320 x 240"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Plot(c.args).status, 0) << c.size;
        // The PNG header's width and height, big-endian, at bytes 16 to 23.
        const std::string bytes = ReadFile(png);
        ASSERT_GT(bytes.size(), 24u);
        auto word = [&](std::size_t at) {
            return (unsigned char)bytes[at] << 24 | (unsigned char)bytes[at + 1] << 16 |
                   (unsigned char)bytes[at + 2] << 8 | (unsigned char)bytes[at + 3];
        };
        EXPECT_EQ(std::to_string(word(16)) + " x " + std::to_string(word(20)), c.size);
    }
    // An interval typed with a look-alike minus is taken as the window's field takes it, so the
    // file saved with it opens again.
    ASSERT_EQ(Plot({"--save-plot", scene, "--interval",
                    "\u2212"
                    "2",
                    "2", "X@Red@1@lines@interval"})
                  .status,
              0);
    EXPECT_NE(ReadFile(scene).find("\"from\": \"-2\""), std::string::npos);
    EXPECT_EQ(Plot({"-o", png, "--plot", scene}).status, 0);
    std::remove(scene.c_str());
    std::remove(png.c_str());
}

// --derivative and --second-derivative draw a derived curve of a FUNCTION, kept in a plot file
// as a derivation of it (the function added hidden when not drawn itself).
TEST(PlotCli, DerivativesOfAFunction) {
    const std::string scene = Temporary("derived.plotvane"), png = Temporary("derived.png");
    ASSERT_EQ(Plot({"--save-plot", scene, "-o", png, "--param", "A", "2", "A*Sin(X)@Blue",
                    "--derivative", "A*Sin(X)@Red@2", "--second-derivative", "X^3@Green"})
                  .status,
              0);
    const std::string file = ReadFile(scene);
    // Sin's derivative of the Sin drawn; X^3 hidden, its second derivative of it.
    EXPECT_NE(file.find("\"derivative\": {\n        \"of\": 0,\n        \"order\": 1"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("\"derivative\": {\n        \"of\": 2,\n        \"order\": 2"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("\"hidden\": true"), std::string::npos) << file;
    EXPECT_EQ(Plot({"-o", png, "--plot", scene}).status, 0);
    const PlotRun missing = Plot({"-o", png, "--derivative"});
    EXPECT_EQ(missing.status, 2);
    const PlotRun refused = Plot({"-o", png, "--derivative", "Sin(X"});
    EXPECT_EQ(refused.status, 1);
    std::remove(scene.c_str());
    std::remove(png.c_str());
}

// A plot file that is a pipe with no writer, a device or nested without end is refused at once
// with status 1, never waited on or recursed through.
TEST(PlotCli, HostilePlotFilesAreRefused) {
    const std::string fifo = Temporary("nowriter.plotvane"), deep = Temporary("deep.plotvane");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(deep) << "{\"format\": \"plotvane-plot\", \"version\": "
                        << std::string(70000, '[') << std::string(70000, ']') << "}";
    const struct {
        std::string path, err;
    } cases[] = {
        {fifo, "plotvane-plot: " + fifo + ": Not a regular file\n"},
        {"/dev/zero", "plotvane-plot: /dev/zero: Not a regular file\n"},
        {deep, "plotvane-plot: " + deep +
                   ": Not a plot file, or a damaged one: it nests deeper than a plot file does\n"},
    };
    for (const auto& c : cases) {
        const PlotRun r = Plot({"-o", Temporary("never.png"), "--plot", c.path});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_EQ(r.err, c.err) << c.path;
    }
    std::remove(fifo.c_str());
    std::remove(deep.c_str());
}

// As in the window: a used parameter that --param does not give is 0, not a letter that draws
// nothing; past the window's capacity functions are refused with its message; control
// characters are never echoed raw to the terminal.
TEST(PlotCli, AgreesWithTheWindow) {
    const std::string a = Temporary("a0.svg"), b = Temporary("b0.svg");
    ASSERT_EQ(Plot({"-o", a, "A*X+1@Red"}).status, 0);
    ASSERT_EQ(Plot({"-o", b, "--param", "A", "0", "A*X+1@Red"}).status, 0);
    EXPECT_EQ(ReadFile(a), ReadFile(b));
    EXPECT_NE(ReadFile(a).find("#ff0000"), std::string::npos);

    std::string cmd =
        "env -u LC_ALL -u LC_MESSAGES -u LANG " + Quote(PLOTVANE_PLOT) + " -o " + Quote(a);
    for (int i = 0; i < 201; ++i)
        cmd += " X";
    cmd += " 2>" + Quote(b);
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(ReadFile(b), "plotvane-plot: X: Error: the list of functions is full (200)\n");

    const PlotRun escaped = Plot({"-o", a, "X\x1b[31m("});
    EXPECT_EQ(escaped.status, 1);
    EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos) << escaped.err;
    EXPECT_NE(escaped.err.find("X\\x1b[31m("), std::string::npos) << escaped.err;
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// "-o -" writes the very bytes the file would hold to standard output, in the format asked;
// --format also overrides a file name's suffix.
TEST(PlotCli, WritesToStandardOutput) {
    for (const std::string format : {"png", "svg"}) {
        const std::string file = Temporary("same." + format);
        ASSERT_EQ(Plot({"-o", file, "--size", "200", "100", "Sin(X)@Red@2"}).status, 0);
        const PlotRun r =
            Plot({"--size", "200", "100", "-o", "-", "--format", format, "Sin(X)@Red@2"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ReadFile(file)) << format;
        std::remove(file.c_str());
    }
    EXPECT_EQ(Plot({"-o", "-", "--format", "png", "X"}).out.substr(0, 4), "\x89PNG");
    const std::string named = Temporary("picture.png");
    EXPECT_EQ(Plot({"--format", "svg", "-o", named, "X"}).status, 0);
    EXPECT_EQ(ReadFile(named).substr(0, 5), "<?xml");
    std::remove(named.c_str());

    // A full device: status 1 and the reason, for either format.
    for (const std::string format : {"png", "svg"}) {
        const PlotRun full = Plot({"-o", "-", "--format", format, "X"}, "/dev/full");
        EXPECT_EQ(full.status, 1) << format;
        EXPECT_EQ(full.err, "plotvane-plot: standard output: No space left on device\n");
    }
}

// A function that is added but leaves no sample in the picture is named; the image is still
// written and the status stays 0. Refused ones keep their own message.
TEST(PlotCli, FunctionsThatDrawNothingAreNamed) {
    const std::string svg = Temporary("nothing.svg");
    const PlotRun r = Plot({"-o", svg, "--size", "200", "100", "Sin(X)", "50@Red", "X(",
                            "Sqrt(-1-X^2)", "--interval", "20", "30", "X@Blue@1@lines@interval"});
    EXPECT_EQ(r.status, 1); // for the refused X(
    EXPECT_EQ(r.err, "plotvane-plot: X(: Error: scarcity brackets\n"
                     "plotvane-plot: 50: draws nothing in the view\n"
                     "plotvane-plot: Sqrt(-1-X^2): draws nothing in the view\n"
                     "plotvane-plot: X: draws nothing in the view\n");
    // In a view that reaches it, the same function is no news.
    const PlotRun quiet = Plot({"-o", svg, "--size", "200", "400", "--ppu", "3", "50@Red"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    const PlotRun warned = Plot({"-o", svg, "--origin", "0", "-2000", "X^2"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, "plotvane-plot: X^2: draws nothing in the view\n");
    EXPECT_NE(ReadFile(svg).find("</svg>"), std::string::npos);
    std::remove(svg.c_str());
}

// --version prints the project's version; the window program answers --help and --version
// without starting the toolkit, so without any display (a platform that does not exist would
// end it otherwise).
TEST(ProgramCli, VersionAndHelpWithoutAWindow) {
    const std::string version = PLOTVANE_VERSION;
    const PlotRun plot = Plot({"--version"});
    EXPECT_EQ(plot.status, 0);
    EXPECT_EQ(plot.out, "plotvane-plot " + version + "\n");
    const std::string noDisplay =
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nowhere " + Quote(PLOTVANE_MAIN);
    const struct {
        const char* argument;
        std::string out;
    } cases[] = {
        {"--version", "plotvane " + version + "\n"},
        {"--help", "Usage: plotvane"},
        {"-h", "Usage: plotvane"},
    };
    for (const auto& c : cases) {
        const std::string out = Temporary("main.out"), err = Temporary("main.err");
        const std::string cmd =
            noDisplay + " " + c.argument + " >" + Quote(out) + " 2>" + Quote(err);
        const int raw = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << c.argument << ReadFile(err);
        EXPECT_EQ(ReadFile(out).substr(0, c.out.size()), c.out) << c.argument;
        EXPECT_EQ(ReadFile(err), "") << c.argument;
        std::remove(out.c_str());
        std::remove(err.c_str());
    }
    // The check itself: without --help the toolkit does start, and finds no such platform.
    const int raw = std::system((noDisplay + " >/dev/null 2>&1").c_str());
    EXPECT_NE(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
}

} // namespace
