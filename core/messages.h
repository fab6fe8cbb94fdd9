#pragma once

#include <QHash>
#include <QString>
#include <vector>

// The program's own messages, in the words of the interface language: each has a
// name (its language-file key is "Msg.<name>:") and a built-in English text that
// holds until a language file gives another. Arguments are %1, %2... as in QString::arg.
class Messages {
  public:
    enum class Id {
        TableFull,
        CombinationFull,
        PathTooLong,
        UnsavedChanges,
        LanguageFileMissing,
        ValueRefused,
        PortNotOpened,
        AutostartNotWritten,
        AutostartNotDeleted,
        AboutDescription,
        AboutLicence,
        ReceiverLost,
        ReceiverBack,
        ReceiverAwaited,
        ReplaceExisting,
        RecordsWouldBeDropped,
        NotSavedAskAgain,
        PortDidNotOpen,
        CommandsLeftOut,
        ShutdownRefused,
        RestartRefused,
        FolderNotCreated,
        FileNotRead,
        FileNotWritten,
        CommandNotDeleted,
        MustBeOneOrMore,
        PortSettingsNotWhole,
        DeviceDoesNotOpen,
        LoadFileTooLong,
        CannotStart,
        WindowActionsOff,
        InputActionsOff,
        FileTooLarge,
        FileGrewTooLarge,
        NotRegularFile,
        NoTemporaryFile,
        SwitchRefused,
        TimerRefused,
        DeleteTitle,
        DeletePrompt,
        ShutdownUnanswered,
        RestartUnanswered,
        RemoteRunsFromTray,
        LearnHowTo,
        LearnReceived,
        LearnOtherIgnored,
        LearnComplete,
        LearnCodeBound,
        LearnCodeTooLong,
        SettingsUnsaved,
        ReceiverListening,
        ReceiverMissing,
        ReceiverRefused,
        ReceiverNoPermission,
        ReceiverJoinGroup,
        ReceiverNotSet,
        CodesCutOnLoad,
        NoName,
        SettingsUnread,
        SettingsNotWritten,
        TimerCommandMissing,
        BytesDropped,
        NotWholeNumber,
        ValueKept,
        FontSizeReplaced,
        LanguageFileElsewhere,
        InstanceUnchecked,
    };
    struct Definition {
        Id id;
        const char* name;
        const char* builtIn;
        // False for a text the language files word under an older key of its own
        // instead of "Msg.<name>:".
        bool hasMsgKey = true;
    };
    // Characters kept of a message text in a language file.
    static constexpr int kMaxLength = 250;

    static const std::vector<Definition>& definitions();
    // The built-in texts, for work done before or without a language.
    static const Messages& builtIn();

    // The current text; the built-in one while no language file gave one.
    QString text(Id id) const;
    // Sets a text by its name; false for a name that is not a message.
    bool set(const QString& name, const QString& text);
    void set(Id id, const QString& text) { texts_.insert(int(id), text); }

  private:
    QHash<int, QString> texts_;
};
