/*
 * Tests the start of the program: Startup::run reads QUENDA.ini from the program folder, loads the
 * command file it names into the table, and derives the serial port and the recognition interval.
 * Each problem goes to a collecting reporter while the start goes on. The fixture gives every test
 * a fresh temporary folder with a one-command remote, and writeSettings appends extra lines so
 * that a later key overrides a base one. Further tests cover FirstStart preparing a new folder,
 * the per-user folder's environment variable, the shipped settings resource against the defaults,
 * and the texts kept by the AppState flags.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/app_state.h"
#include "core/command_file.h"
#include "core/first_start.h"
#include "core/program_folder.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "core/text_codec.h"
#include "core/text_file.h"
#include "test_helpers.h"

namespace {

// The settings file built into the resources, compared in the last settings test both with the
// defaults and byte for byte with the copy in the source tree.
const QString kBuiltInSettings = QStringLiteral(":/quenda/QUENDA.ini");

// A program folder in a temporary directory, holding QUENDA.ini and one remote.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every later path is built on this directory, so a failed creation stops the test before
        // anything is written elsewhere.
        ASSERT_TRUE(dir_.isValid());
        // Ends with a separator because file paths below are made by plain concatenation, e.g. the
        // folder followed by "tv.pci".
        state.programFolder = dir_.path() + QLatin1Char('/');
        // The language given to run before any settings are read; the default-settings checks
        // below expect it back.
        state.settings.language = QStringLiteral("English");
        remotePath = state.programFolder + QStringLiteral("tv.pci");
        // The first block gives the caption at index 0 and the second is the one command, in slot
        // 1. "Code:" is followed by two blanks, and the test expects the stored code to keep one
        // of them (" 1F 2E").
        ASSERT_TRUE(TestFiles::writeBytes(remotePath, TestFiles::crlf({
                                                          "Name: TV",
                                                          "",
                                                          "Name: Louder",
                                                          "Code:  1F 2E",
                                                          "Type Action: Volume control",
                                                          "Run Action: Up",
                                                          "",
                                                      })));
    }

    // Settings lines with the given lines added at the end (later lines win).
    void writeSettings(const QStringList& extra) {
        // The base values the tests compare with StartupResult: window at 30,40, the remote to
        // load, port COM 3 at 19200 baud, 7 data bits and 2 stop bits, and a 250 ms pause.
        QStringList lines{"Left: 30",          "Top: 40",           "Load file: " + remotePath,
                          "Com Number: COM 3", "Com Baud: 19200",   "Com Data Bits: 7",
                          "Com Stop Bits: 2",  "Pause command: 250"};
        // Extra lines come last, so a repeated key such as "Load file: gone.pci" takes the place
        // of the base remotePath line.
        lines << extra;
        // TextFile::write returns an empty string on success and its error text otherwise.
        ASSERT_EQ(TextFile::write(state.settingsPath(), lines), QString());
    }

    // The folder and everything in it go when the fixture is destroyed.
    QTemporaryDir dir_;
    AppState state;
    QString remotePath;
    // Collects the reported messages so tests can count them; looping tests clear it before each
    // case.
    CollectingReporter errors;
};

}  // namespace

TEST_F(StartupTest, ReadsSettingsThenTheCommandFileThenPortAndInterval) {
    writeSettings({});
    const StartupResult result = Startup::run(state, errors);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    EXPECT_TRUE(result.settingsRead);
    EXPECT_EQ(result.geometry.left, 30);
    EXPECT_EQ(result.geometry.top, 40);
    EXPECT_EQ(state.settings.comBaud, QStringLiteral("19200"));
    EXPECT_EQ(state.commandFilePath, remotePath);
    // One command although the file has two blocks: the first block is the caption, not a command.
    ASSERT_EQ(state.table.commandCount(), 1);
    EXPECT_EQ(state.table.caption(0), QStringLiteral("TV"));
    EXPECT_EQ(state.table.slot(1).code, QStringLiteral(" 1F 2E"));
    // "COM 3" becomes the system's own name of the third port: COM3 on Windows, /dev/ttyS2
    // elsewhere.
    EXPECT_EQ(result.port, (PortSettings{TestFiles::systemPortName(3), 19200, 7, 2}));
    EXPECT_EQ(result.recognitionIntervalMs, 250);
}

// A missing command file may be created by Save later; one refused for its size, a
// named pipe (which would hold the start) or a folder is never written over: Save
// asks for a name instead.
TEST_F(StartupTest, AMissingOversizedOrIrregularCommandFileIsReportedAndStartUpGoesOn) {
    const QString missing = state.programFolder + QStringLiteral("gone.pci");
    const QString oversized = state.programFolder + QStringLiteral("huge.pci");
    ASSERT_TRUE(TestFiles::writeBytes(oversized, QByteArray(TextFile::kMaxBytes + 1, 'x')));
    const QString folder = state.programFolder + QStringLiteral("folder.pci");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Pairs of the "Load file" value and the commandFilePath expected after the start.
    std::vector<std::pair<QString, QString>> cases = {
        {missing, missing}, {oversized, QString()}, {folder, QString()}};
#ifndef _WIN32
    const QString pipe = state.programFolder + QStringLiteral("pipe.pci");
    // NamedPipe reopens the writer's end after its limit, so a read that waits on the pipe ends
    // and fails the test instead of hanging it.
    const TestFiles::NamedPipe named(pipe);
    ASSERT_TRUE(named.made());
    cases.emplace_back(pipe, QString());
#else
    // Devices Windows names in every folder.
    cases.emplace_back(QStringLiteral("NUL"), QString());
    cases.emplace_back(QStringLiteral("com3.pci"), QString());
#endif
    // state carries over from case to case; errors is cleared each time, so the count of one
    // message is for this case alone.
    for (const auto& [file, pathAfter] : cases) {
        SCOPED_TRACE(file.toStdString());
        errors.messages.clear();
        writeSettings({"Load file: " + file});
        const StartupResult result = Startup::run(state, errors);
        // The command-file problem is the only message, and the port and the interval below still
        // come from the settings.
        ASSERT_EQ(errors.messages.size(), 1);
        EXPECT_TRUE(errors.messages[0].contains(file)) << errors.messages[0].toStdString();
        EXPECT_EQ(state.table.nodeCount(), 0);
        EXPECT_EQ(state.commandFilePath, pathAfter);
        EXPECT_EQ(result.port, (PortSettings{TestFiles::systemPortName(3), 19200, 7, 2}));
        EXPECT_EQ(result.recognitionIntervalMs, 250);
    }
}

TEST_F(StartupTest, ABadGeometryValueIsReportedOnceAndCostsNothingElse) {
    // "1x0" is no number; the message must name both the key and the value.
    writeSettings({"LeftPanelW: 1x0"});
    const StartupResult result = Startup::run(state, errors);
    ASSERT_EQ(errors.messages.size(), 1) << errors.messages.join('\n').toStdString();
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("LeftPanelW")));
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("1x0")));
    // The bad value leaves leftPanelW unset rather than zero, while top from the same file still
    // reads 40.
    EXPECT_FALSE(result.geometry.leftPanelW.has_value());
    EXPECT_EQ(result.geometry.top, 40);
    EXPECT_EQ(state.table.commandCount(), 1);
    EXPECT_TRUE(result.port.has_value());
    EXPECT_EQ(result.recognitionIntervalMs, 250);
}

TEST_F(StartupTest, ANonNumericRecognitionPauseIsReportedAndTheIntervalStays100) {
    writeSettings({"Pause command: 2x5"});
    const StartupResult result = Startup::run(state, errors);
    ASSERT_EQ(errors.messages.size(), 1) << errors.messages.join('\n').toStdString();
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("Pause command")))
        << errors.messages[0].toStdString();
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("'2x5' is not a valid integer value")))
        << errors.messages[0].toStdString();
    // 100 is the same interval a missing key gives, as MissingKeysTakeDefaultsAtStartUp shows.
    EXPECT_EQ(result.recognitionIntervalMs, 100);
    EXPECT_EQ(state.table.commandCount(), 1);
    EXPECT_TRUE(result.port.has_value());
}

// Unlike a bad geometry or pause value, a bad port value gives only the general settings message
// and no port at all, while the pause of 250 still reads.
TEST_F(StartupTest, BadPortValuesShowTheSettingsError) {
    // Three ways to break the port: a non-numeric baud rate, an empty port number and non-numeric
    // data bits.
    for (const QString& bad : {QStringLiteral("Com Baud: fast"), QStringLiteral("Com Number: "),
                               QStringLiteral("Com Data Bits: x")}) {
        SCOPED_TRACE(bad.toStdString());
        errors.messages.clear();
        writeSettings({bad});
        const StartupResult result = Startup::run(state, errors);
        EXPECT_EQ(errors.messages, QStringList{QStringLiteral("  Error in QUENDA.ini file!  ")});
        EXPECT_FALSE(result.port.has_value());
        EXPECT_EQ(result.recognitionIntervalMs, 250);
        EXPECT_EQ(state.table.commandCount(), 1);
    }
}

TEST_F(StartupTest, MissingKeysTakeDefaultsAtStartUp) {
    // Only "Load file" is given; every other key is missing.
    ASSERT_EQ(TextFile::write(state.settingsPath(), {"Load file: " + remotePath}), QString());
    const StartupResult result = Startup::run(state, errors);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    // The defaults: COM 1 at 9600 baud, 8 data bits and 1 stop bit.
    EXPECT_EQ(result.port, (PortSettings{TestFiles::systemPortName(1), 9600, 8, 1}));
    EXPECT_EQ(result.recognitionIntervalMs, 100);
    EXPECT_EQ(state.settings.language, QStringLiteral("English"));
    EXPECT_EQ(state.table.commandCount(), 1);
}

TEST_F(StartupTest, TooManyCommandsAndCodesTooLongAreReportedNamingTheFile) {
    // Layout: index 0 is the caption, 1 is blank, and command n takes indices 3n-1 to 3n+1 (name,
    // code, blank), so C1's code line is at index 3.
    QStringList lines{"Name: Big", ""};
    for (int n = 1; n <= 31; ++n) {
        lines << QStringLiteral("Name: C%1").arg(n) << QStringLiteral("Code: %1").arg(n) << "";
    }
    // 26 groups of " 4A" make 26 × 3 = 78 characters after "Code:".
    lines[3] = QStringLiteral("Code:") + QStringLiteral(" 4A").repeated(26);  // C1's: 78
    ASSERT_EQ(TextFile::write(remotePath, lines), QString());
    writeSettings({});
    Startup::run(state, errors);
    // Of the 31 commands only 30 are kept; leftOutMessage is checked with a count of 1 for the one
    // left out.
    EXPECT_EQ(state.table.commandCount(), 30);
    ASSERT_EQ(errors.messages.size(), 2);
    // The message about the left-out command comes before the one about the long code.
    EXPECT_EQ(errors.messages[0], CommandFile::leftOutMessage(state.messages, remotePath, 1));
    EXPECT_TRUE(errors.messages[1].startsWith(remotePath + ": the codes of \"C1\" are"))
        << errors.messages[1].toStdString();
}

// A settings file too large to read, or a folder in its place, counts as one without
// keys: the start goes on with the defaults, and the message names the file.
TEST_F(StartupTest, AnUnreadableSettingsFileGivesTheDefaultsAndIsNamed) {
    const QString settings = state.settingsPath();
    // Two unreadable forms: 1 << 21 = 2,097,152 newline bytes, and a folder at the settings path.
    for (const bool folder : {false, true}) {
        errors.messages.clear();
        // false runs first, so the folder case must remove that large file before mkdir can make a
        // folder in its place.
        ASSERT_TRUE(folder ? QFile::remove(settings) && QDir().mkdir(settings)
                           : TestFiles::writeBytes(settings, QByteArray(1 << 21, '\n')));
        const StartupResult result = Startup::run(state, errors);
        ASSERT_EQ(errors.messages.size(), 1) << errors.messages.join('\n').toStdString();
        EXPECT_TRUE(errors.messages[0].contains(settings + QStringLiteral(" was not read")));
        EXPECT_TRUE(state.settingsFileUnread);
        // Equal to the defaults for the language set in SetUp, since nothing was read from the
        // file.
        EXPECT_EQ(state.settings, SettingsRecord::defaults(QStringLiteral("English")));
        EXPECT_EQ(result.recognitionIntervalMs, 100);
    }
}

TEST(FirstStart, CreatesSettingsInTheLocaleLanguageAndALoadableSample) {
    struct Case {
        QString locale, language;
    };
    // Of these locales only ru_RU is expected to give Russian; de_DE falls back to English.
    for (const Case& c :
         {Case{"ru_RU", "Russian"}, Case{"de_DE", "English"}, Case{"en_US", "English"}}) {
        SCOPED_TRACE(c.locale.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A configuration folder too long for the 100 characters "Load file: " keeps.
        const QString folder =
            dir.filePath(QStringLiteral("config-%1/quenda").arg(QString(90, QLatin1Char('x')))) +
            QLatin1Char('/');
        // The folder plus the 10 characters of "sample.pci" is over 100, so the full path would
        // not fit, and loadFile is expected to stay the bare name.
        ASSERT_GT(folder.size() + 10, 100);
        // needed is true before prepare and false once prepare has made the settings file.
        EXPECT_TRUE(FirstStart::needed(folder));
        ASSERT_EQ(FirstStart::prepare(folder, c.locale), QString());
        EXPECT_FALSE(FirstStart::needed(folder));

        AppState state;
        state.programFolder = folder;
        // run is given the language derived from the locale before any settings are read.
        state.settings.language = languageForLocale(c.locale);
        CollectingReporter errors;
        const StartupResult result = Startup::run(state, errors);
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
        EXPECT_EQ(state.settings.language, c.language);
        EXPECT_EQ(state.settings.loadFile, QStringLiteral("sample.pci"));
        // The bare loadFile name is resolved against the program folder.
        EXPECT_EQ(state.commandFilePath, folder + QStringLiteral("sample.pci"));
        EXPECT_TRUE(QFileInfo::exists(state.commandFilePath));
        EXPECT_GT(state.table.commandCount(), 0);
        EXPECT_EQ(result.port, (PortSettings{TestFiles::systemPortName(1), 9600, 8, 1}));
        EXPECT_EQ(result.recognitionIntervalMs, 100);
        // Everything but the language and the file to load is the default.
        SettingsRecord expected = SettingsRecord::defaults(c.language);
        // loadFile is the one field besides the language expected to differ from the defaults.
        expected.loadFile = state.settings.loadFile;
        EXPECT_EQ(state.settings, expected);
    }
}

// The per-user folder is where the system keeps a user's settings, named by its
// variable, with the system's usual place when the variable is unset.
TEST(ProgramFolder, PerUserFolderFollowsTheSystemsVariable) {
#ifdef _WIN32
    const char* variable = "APPDATA";
    const QString unsetPlace = QDir::homePath() + QStringLiteral("/AppData/Roaming/Quenda");
    const QString setPlace = QStringLiteral("C:/Users/someone/AppData/Roaming/Quenda");
    const QByteArray given = "C:\\Users\\someone\\AppData\\Roaming";
#else
    const char* variable = "XDG_CONFIG_HOME";
    const QString unsetPlace = QDir::homePath() + QStringLiteral("/.config/quenda");
    const QString setPlace = QStringLiteral("/srv/someone/config/quenda");
    const QByteArray given = "/srv/someone/config";
#endif
    // The value is saved so the test can put it back at the end.
    const QByteArray saved = qgetenv(variable);
    // Asked separately because qgetenv gives an empty array both when the variable is unset and
    // when it is set but empty.
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    qputenv(variable, given);
    // The given value with the program's folder name added; on Windows the backslashes come back
    // as forward slashes.
    EXPECT_EQ(ProgramFolder::perUserDir(), setPlace);
    qunsetenv(variable);
    EXPECT_EQ(ProgramFolder::perUserDir(), unsetPlace);
#ifndef _WIN32
    // A relative value counts as unset, as it does for the autostart entry's folder.
    qputenv(variable, "relative/config");
    EXPECT_EQ(ProgramFolder::perUserDir(), unsetPlace);
#endif
    if (wasSet) {
        qputenv(variable, saved);
    }
}

TEST(FirstStart, KeepsAnExistingSample) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray mine("Name: My own\r\n\r\n");
    ASSERT_TRUE(TestFiles::writeBytes(folder + QStringLiteral("sample.pci"), mine));
    // prepare must leave the existing sample as it is and still create QUENDA.ini, as the checks
    // below show.
    ASSERT_EQ(FirstStart::prepare(folder, QStringLiteral("en_GB")), QString());
    EXPECT_EQ(TestFiles::readBytes(folder + QStringLiteral("sample.pci")), mine);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("QUENDA.ini")));
}

TEST(FirstStart, ShippedSettingsFileHoldsExactlyTheDefaults) {
    const TextFile::ReadResult shipped = TextFile::read(kBuiltInSettings);
    ASSERT_TRUE(shipped.lines.has_value()) << shipped.error.toStdString();
    const SettingsRecord defaults = SettingsRecord::defaults(QStringLiteral("English"));
    // Read with empty fallbacks, so every default must come from the file itself.
    const SettingsFile::ReadResult read = SettingsFile::read(*shipped.lines, SettingsRecord());
    EXPECT_TRUE(read.errors.isEmpty());
    EXPECT_EQ(read.record, defaults);
    // A default WindowGeometry gives the values the shipped file's geometry must match, field by
    // field.
    const WindowGeometry g;
    EXPECT_EQ(read.geometry.left, g.left);
    EXPECT_EQ(read.geometry.top, g.top);
    EXPECT_EQ(read.geometry.leftPanelW, g.leftPanelW);
    EXPECT_EQ(read.geometry.leftPanelH, g.leftPanelH);
    EXPECT_EQ(read.geometry.rightPanelW, g.rightPanelW);
    EXPECT_EQ(read.geometry.rightPanelH, g.rightPanelH);

    // The file in the source tree is the one built in, as Save would write it.
    const QByteArray source =
        TestFiles::readBytes(QStringLiteral(QUENDA_SOURCE_DIR "/resources/QUENDA.ini"));
    EXPECT_EQ(TestFiles::readBytes(kBuiltInSettings), source);
    // With the line above, three copies must agree: the built-in resource, the source file, and
    // what writing the defaults produces once encoded.
    EXPECT_EQ(TextCodec::encodeLines(SettingsFile::write(defaults, g)), source);
}

// The flags keep the texts that the rest of the program, its tests and its benches
// read: each setter writes exactly that text, and each reader takes only that text.
TEST(AppStateFlags, SettersWriteTheStoredTextsAndReadersTakeOnlyThem) {
    struct Case {
        const char* flag;
        std::function<void(AppState&, bool)> set;
        std::function<bool(const AppState&)> read;
        // Pointer to the QString member holding the flag's text, read and written below through
        // state.*c.text.
        QString AppState::*text;
        QString on, off, close;  // close: a text that must not read as on
    };
    // Each flag has its own texts ("yes"/"no", "y"/"", "Y"/"N"); close differs from on only in
    // letter case, so reading must match the case exactly.
    const Case cases[] = {
        {"inTray", &AppState::setLivesInTray, &AppState::livesInTray, &AppState::inTray, "yes",
         "no", "Yes"},
        {"learningMode", &AppState::setLearning, &AppState::learning, &AppState::learningMode, "y",
         "", "Y"},
        {"tableSwitched", &AppState::setTableSwitched, &AppState::tableWasSwitched,
         &AppState::tableSwitched, "Y", "N", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        AppState state;
        EXPECT_FALSE(c.read(state)) << "off at start";
        c.set(state, true);
        EXPECT_EQ(state.*c.text, c.on);
        EXPECT_TRUE(c.read(state));
        c.set(state, false);
        EXPECT_EQ(state.*c.text, c.off);
        EXPECT_FALSE(c.read(state));
        // Written straight into the member, bypassing the setter, to check that the reader takes
        // only the exact on text.
        state.*c.text = c.close;
        EXPECT_FALSE(c.read(state));
    }
}
