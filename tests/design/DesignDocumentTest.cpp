// The design document without a window: the file in play, the changed
// flag, the recent list and the question before changes are given up,
// with a view and prompts that record what the document asks of them.

#include "design/DesignDocument.h"
#include "design/DesignFile.h"
#include "design/DesignMessages.h"

#include "lang/LanguageFile.h"
#include "support/SaveFolder.h"

#include <QSettings>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace ferrano {
namespace {

using Answer = DesignPrompts::Answer;
using testing::HasSubstr;

// The window: what the user "typed" is applied by TakeInput.
class RecordedView : public DesignView {
public:
    void TakeInput() override
    {
        if (InputFails) throw std::runtime_error("'x' is not a valid floating point value");
        if (Typed) Typed(*Document);
    }
    void ShowDesign() override { ++Shown; }
    void DesignStateChanged() override { ++StateChanges; }

    DesignDocument* Document = nullptr;
    std::function<void(DesignDocument&)> Typed;
    bool InputFails = false;
    int Shown = 0;
    int StateChanges = 0;
};

class ScriptedPrompts : public DesignPrompts {
public:
    Answer AskToSaveChanges(const QString& question) override
    {
        Asked.push_back(question.toStdString());
        return AnswerGiven;
    }
    std::optional<QString> AskFileToOpen(const QString&) override { return FileToOpen; }
    std::optional<QString> AskFileToSaveAs(const QString&, const QString& suggestedPath) override
    {
        Suggested.push_back(suggestedPath);
        return FileToSaveAs;
    }
    void Inform(const QString& text) override { Told.push_back(text.toStdString()); }
    void ShowError(const QString& text) override { Errors.push_back(text.toStdString()); }

    Answer AnswerGiven = Answer::Cancel;
    std::optional<QString> FileToOpen, FileToSaveAs;
    std::vector<std::string> Asked, Told, Errors;
    std::vector<QString> Suggested;
};

class DesignDocumentTest : public SaveFolder, public testing::Test {
protected:
    DesignDocumentTest()
        : m_texts(ReadLanguage(IniFile()).Texts),
          m_settings(std::make_unique<QSettings>(Path(QStringLiteral("settings.ini")), QSettings::IniFormat)),
          m_document(m_texts, m_settings, m_view, m_prompts)
    {
        m_view.Document = &m_document;
        m_document.New("12/12/26");
    }

    // A design file other than the defaults.
    QString PutDesign(const QString& name, const std::string& reservedFor)
    {
        CalcSettings settings;
        SetDefaults(settings, "1/1/27");
        settings.ReservedFor = reservedFor;
        Put(Path(name), WriteDesign(settings));
        return Path(name);
    }

    void TypeReservedFor(const std::string& text)
    {
        m_document.MarkModified();
        m_view.Typed = [text](DesignDocument& document) { document.Model().ReservedFor = text; };
    }

    LanguageTexts m_texts;
    UserSettings m_settings;
    RecordedView m_view;
    ScriptedPrompts m_prompts;
    DesignDocument m_document;
};

TEST_F(DesignDocumentTest, SaveAsThenSaveKeepTheFileAndTheRecentList)
{
    TypeReservedFor("Chapel");
    m_prompts.FileToSaveAs = Path(QStringLiteral("chapel")); // the extension is added
    ASSERT_TRUE(m_document.Save());
    const QString path = Path(QStringLiteral("chapel.ferrano"));
    EXPECT_EQ(m_document.Path(), path);
    EXPECT_FALSE(m_document.Modified());
    EXPECT_EQ(LoadDesign(path).Settings->ReservedFor, "Chapel");
    EXPECT_EQ(m_document.RecentDesigns(), QStringList{path});

    // Save writes to the file in play without asking for a name.
    m_prompts.FileToSaveAs.reset();
    TypeReservedFor("Chapel 2");
    ASSERT_TRUE(m_document.Save());
    EXPECT_EQ(LoadDesign(path).Settings->ReservedFor, "Chapel 2");
    EXPECT_TRUE(m_prompts.Errors.empty());
    EXPECT_TRUE(m_prompts.Asked.empty());

    // Save As starts from the design's own file, or from the language's
    // name for a design not saved yet.
    m_document.SaveAs();
    EXPECT_EQ(m_prompts.Suggested, (std::vector<QString>{"Untitled.ferrano", path}));
}

TEST_F(DesignDocumentTest, OpenReplacesTheModelAndShowsIt)
{
    const QString path = PutDesign(QStringLiteral("other.ferrano"), "Other");
    const int shownBefore = m_view.Shown;
    m_prompts.FileToOpen = path;
    m_document.Open();
    EXPECT_EQ(m_document.Model(), *LoadDesign(path).Settings);
    EXPECT_EQ(m_view.Shown, shownBefore + 1);
    EXPECT_EQ(m_document.Path(), path);
    EXPECT_FALSE(m_document.Modified());
    EXPECT_EQ(m_document.RecentDesigns(), QStringList{path});
    EXPECT_TRUE(m_prompts.Asked.empty()) << "asked about an unchanged design";
}

// The document saves the model it read: byte for byte a file this program
// wrote, value for value one written by hand with plain JSON numbers.
TEST_F(DesignDocumentTest, AnUntouchedDesignSavesAsItWasRead)
{
    CalcSettings exact;
    SetDefaults(exact, "12/12/26");
    exact.StartX = 0.30000000000000004;
    exact.StartY = -0.0;
    exact.MeasurePointX = 123456789.12345679;
    exact.MeasurePointY = 2.2250738585072014e-308;
    const QByteArray written = WriteDesign(exact);
    QByteArray handWritten = written;
    handWritten.replace("\"finalX\": \"10\"", "\"finalX\": 1.0000000000000002e1");
    CalcSettings typedByHand = exact;
    typedByHand.FinalX = 10.000000000000002;
    const std::pair<QByteArray, QByteArray> files[] = {{written, written}, {handWritten, WriteDesign(typedByHand)}};
    for (const auto& [bytes, saved] : files) {
        const QString path = Path(QStringLiteral("exact.ferrano"));
        Put(path, bytes);
        m_document.OpenFile(path);
        ASSERT_TRUE(m_document.Save());
        EXPECT_EQ(Contents(path).toStdString(), saved.toStdString());
    }
}

struct GiveUpRow {
    const char* name;
    Answer answer;
    bool nameChosen; // Save As gets a name
    bool givenUp;
};

class GivingUpChanges : public DesignDocumentTest, public testing::WithParamInterface<GiveUpRow> {};

// New, Open and closing all ask through ConfirmClose; a Cancel, or a Save
// whose file name is not given, keeps the design as it is.
TEST_P(GivingUpChanges, AsksFirst)
{
    const GiveUpRow& row = GetParam();
    TypeReservedFor("Chapel");
    m_prompts.AnswerGiven = row.answer;
    if (row.nameChosen) m_prompts.FileToSaveAs = Path(QStringLiteral("chapel.ferrano"));
    m_prompts.FileToOpen = PutDesign(QStringLiteral("other.ferrano"), "Other");
    m_document.Open();

    ASSERT_EQ(m_prompts.Asked.size(), 1u);
    EXPECT_EQ(m_prompts.Asked[0], "The design has changes that are not saved. Save them first?");
    EXPECT_EQ(m_document.Model().ReservedFor, row.givenUp ? "Other" : "");
    EXPECT_EQ(m_document.Modified(), !row.givenUp);
    EXPECT_EQ(QFile::exists(Path(QStringLiteral("chapel.ferrano"))), row.nameChosen);
    if (row.nameChosen) {
        EXPECT_EQ(LoadDesign(Path(QStringLiteral("chapel.ferrano"))).Settings->ReservedFor, "Chapel");
    }
}

INSTANTIATE_TEST_SUITE_P(DesignDocument, GivingUpChanges,
                         testing::Values(GiveUpRow{"Cancel", Answer::Cancel, false, false},
                                         GiveUpRow{"Discard", Answer::Discard, false, true},
                                         GiveUpRow{"SaveAsChosen", Answer::Save, true, true},
                                         GiveUpRow{"SaveAsCancelled", Answer::Save, false, false}),
                         [](const testing::TestParamInfo<GiveUpRow>& info) { return std::string(info.param.name); });

// A refused file, a failed save and input that does not convert each end
// with a message and leave the model, the file in play and the flag.
TEST_F(DesignDocumentTest, FailuresChangeNothing)
{
    const QString good = PutDesign(QStringLiteral("good.ferrano"), "Good");
    m_document.OpenFile(good);
    m_document.MarkModified();
    m_document.Model().ReservedFor = "Edited";
    const CalcSettings model = m_document.Model();
    Put(Path(QStringLiteral("bad.ferrano")), "{");

    m_document.OpenFile(Path(QStringLiteral("bad.ferrano")));
    m_prompts.FileToSaveAs = Path(QStringLiteral("gone/other.ferrano"));
    EXPECT_FALSE(m_document.SaveAs());
    m_view.InputFails = true;
    EXPECT_FALSE(m_document.Save());

    ASSERT_EQ(m_prompts.Errors.size(), 3u);
    EXPECT_THAT(m_prompts.Errors[0], HasSubstr("is not valid JSON"));
    EXPECT_THAT(m_prompts.Errors[1], HasSubstr("cannot be saved"));
    EXPECT_THAT(m_prompts.Errors[2], HasSubstr("is not a valid floating point value"));
    EXPECT_EQ(m_document.Model(), model);
    EXPECT_EQ(m_document.Path(), good);
    EXPECT_TRUE(m_document.Modified());
    EXPECT_EQ(LoadDesign(good).Settings->ReservedFor, "Good");
    EXPECT_EQ(m_document.RecentDesigns(), QStringList{good});
}

// A language pattern that does not fit its values is the translator's to
// mend: the message names the language file and the text's key.
TEST_F(DesignDocumentTest, APatternThatDoesNotFitNamesTheLanguageFileAndKey)
{
    m_texts.FileName = "Broken.lng";
    m_texts.DesignTexts[designtext::CannotSave] = "The design %g cannot be saved: %s";
    m_prompts.FileToSaveAs = Path(QStringLiteral("gone/other.ferrano"));
    EXPECT_FALSE(m_document.SaveAs());
    ASSERT_EQ(m_prompts.Errors.size(), 1u);
    EXPECT_THAT(m_prompts.Errors[0], testing::StartsWith("In the language file Broken.lng, the text [DESIGNFILE] "
                                                         "cannotsave does not fit its values: "));
}

// A recent design that is gone leaves the list with a message, before any
// question about the changes: there is nothing to open.
TEST_F(DesignDocumentTest, AMissingRecentDesignLeavesTheList)
{
    const QString kept = PutDesign(QStringLiteral("kept.ferrano"), "Kept");
    const QString gone = PutDesign(QStringLiteral("gone.ferrano"), "Gone");
    m_document.OpenFile(kept);
    m_document.OpenFile(gone);
    QFile::remove(gone);
    TypeReservedFor("Edited");
    m_document.OpenRecent(gone);
    EXPECT_TRUE(m_prompts.Asked.empty());
    ASSERT_EQ(m_prompts.Told.size(), 1u);
    EXPECT_THAT(m_prompts.Told[0], HasSubstr("no longer exists"));
    EXPECT_EQ(m_document.RecentDesigns(), QStringList{kept});

    m_prompts.AnswerGiven = Answer::Discard;
    m_document.OpenRecent(kept);
    EXPECT_EQ(m_prompts.Asked.size(), 1u);
    EXPECT_EQ(m_document.Model().ReservedFor, "Kept");
}

// An edit counts when it changes the model, also when it fails part way
// with part of the change stored.
TEST_F(DesignDocumentTest, AnEditCountsWhenItChangesTheModel)
{
    m_document.Edit([](CalcSettings&) {}, {});
    EXPECT_FALSE(m_document.Modified());
    EXPECT_THROW(m_document.Edit(
                     [](CalcSettings& model) {
                         model.Loops[0].AngularPoints[0].X = 0.5;
                         throw std::runtime_error("row 2");
                     },
                     {}),
                 std::runtime_error);
    EXPECT_TRUE(m_document.Modified());
    EXPECT_EQ(m_document.Model().Loops[0].AngularPoints[0].X, 0.5);
}

// The history sees each step of the user with the model before and after,
// the saved state at Save and New, and a new start at Open.
class RecordedHistory : public DesignHistory {
public:
    struct Entry {
        CalcSettings Before, After;
        DesignStep Step;
    };
    void Record(const CalcSettings& before, const CalcSettings& after, const DesignStep& step) override
    {
        Steps.push_back({before, after, step});
    }
    void MarkSaved() override { Saved.push_back(Steps.size()); }
    void Reset() override
    {
        Steps.clear();
        Saved.push_back(0);
        ++Resets;
    }

    std::vector<Entry> Steps;
    std::vector<std::size_t> Saved; // how many steps there were at each saved state
    int Resets = 0;
};

TEST_F(DesignDocumentTest, EachChangeIsOneStepOfTheHistory)
{
    RecordedHistory history;
    m_document.SetHistory(&history);
    const CalcSettings first = m_document.Model();

    m_document.Edit([](CalcSettings&) {}, {DesignStep::Kind::Date}); // no change, no step
    EXPECT_TRUE(history.Steps.empty());
    m_document.Edit([](CalcSettings& model) { model.Loops[1].Current = 3; }, {DesignStep::Kind::Current, 2});
    EXPECT_THROW(m_document.Edit(
                     [](CalcSettings& model) {
                         model.Loops[0].AngularPoints[0].X = 0.5;
                         throw std::runtime_error("row 2");
                     },
                     {DesignStep::Kind::Coordinates, 1}),
                 std::runtime_error);
    ASSERT_EQ(history.Steps.size(), 2u);
    EXPECT_EQ(history.Steps[0].Before, first);
    EXPECT_EQ(history.Steps[0].After.Loops[1].Current, 3.0);
    EXPECT_EQ(history.Steps[0].Step, (DesignStep{DesignStep::Kind::Current, 2}));
    EXPECT_EQ(history.Steps[1].Before, history.Steps[0].After);
    EXPECT_EQ(history.Steps[1].After, m_document.Model()) << "the part stored before the throw is a step";

    // New is a step too, and the new design is the saved state.
    const CalcSettings changed = m_document.Model();
    m_prompts.AnswerGiven = Answer::Discard;
    ASSERT_TRUE(m_document.New("1/1/27"));
    ASSERT_EQ(history.Steps.size(), 3u);
    EXPECT_EQ(history.Steps[2].Before, changed);
    EXPECT_EQ(history.Steps[2].Step.What, DesignStep::Kind::New);
    EXPECT_EQ(history.Saved, std::vector<std::size_t>{3});

    m_prompts.FileToSaveAs = Path(QStringLiteral("saved.ferrano"));
    ASSERT_TRUE(m_document.Save());
    EXPECT_EQ(history.Saved, (std::vector<std::size_t>{3, 3}));
    m_prompts.FileToOpen = PutDesign(QStringLiteral("other.ferrano"), "Other");
    m_document.Open();
    EXPECT_EQ(history.Resets, 1);
    EXPECT_TRUE(history.Steps.empty());
}

// An undo or redo puts a model back: shown, and changed unless it is the
// model saved; the file in play stays.
TEST_F(DesignDocumentTest, RestoreShowsTheModelAndSetsTheChangedFlag)
{
    m_prompts.FileToSaveAs = Path(QStringLiteral("saved.ferrano"));
    ASSERT_TRUE(m_document.Save());
    CalcSettings other = m_document.Model();
    other.ReservedFor = "Other";
    const int shownBefore = m_view.Shown;

    m_document.Restore(other, false);
    EXPECT_EQ(m_document.Model(), other);
    EXPECT_EQ(m_view.Shown, shownBefore + 1);
    EXPECT_TRUE(m_document.Modified());
    m_document.Restore(other, true);
    EXPECT_FALSE(m_document.Modified());
    EXPECT_EQ(m_document.Path(), Path(QStringLiteral("saved.ferrano")));
}

// A step on the map names its point before its loop; one of the whole
// design names neither.
TEST_F(DesignDocumentTest, UndoItemsNameThePointAndTheLoopOfAStep)
{
    const NumberLocale locale;
    EXPECT_EQ(UndoItemText(true, DesignStep{DesignStep::Kind::MovePoint, 2, 3}, m_texts, locale),
              "&Undo move point 3 of loop 2");
    EXPECT_EQ(UndoItemText(false, DesignStep{DesignStep::Kind::MoveLoop, 1}, m_texts, locale), "&Redo move loop 1");
    EXPECT_EQ(UndoItemText(true, DesignStep{DesignStep::Kind::LoadFloorPlan}, m_texts, locale),
              "&Undo load floor plan");
}

// A design whose floor plan's file is gone opens with a message naming
// the file, and keeps the plan, so that saving keeps it and putting the
// file back shows it again.
TEST_F(DesignDocumentTest, AMissingFloorPlanIsToldOnOpenAndKept)
{
    const QString picture = Path(QStringLiteral("plan.png"));
    Put(picture, "a picture");
    CalcSettings settings;
    SetDefaults(settings, "1/1/27");
    settings.Plan.Path = picture.toStdString();
    EXPECT_EQ(MissingFloorPlanMessage(settings, m_texts, NumberLocale()), std::nullopt);
    const QString design = Path(QStringLiteral("with plan.ferrano"));
    ASSERT_FALSE(SaveDesign(design, settings));
    QFile::remove(picture);
    const std::optional<std::string> missing = MissingFloorPlanMessage(settings, m_texts, NumberLocale());
    ASSERT_TRUE(missing);
    EXPECT_THAT(*missing, HasSubstr(QDir::toNativeSeparators(picture).toStdString() + " of this design is missing"));
    settings.Plan = FloorPlan();
    EXPECT_EQ(MissingFloorPlanMessage(settings, m_texts, NumberLocale()), std::nullopt);

    // Opening tells it once, after the design is shown.
    m_document.OpenFile(design);
    EXPECT_EQ(m_document.Path(), design);
    EXPECT_EQ(m_prompts.Told, std::vector<std::string>{*missing});
    EXPECT_EQ(m_document.Model().Plan.Path, picture.toStdString());
}

} // namespace
} // namespace ferrano
