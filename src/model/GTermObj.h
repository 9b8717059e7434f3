#pragma once
// TGTermObj: a box on the sheet that computes and shows the value of a formula. Above the value it
// can show a text line with its name, the formula and a comment. The objects the formula names are
// its parents, so it is recomputed whenever they change, and other terms read its value (val( )).
// A formula that cannot be computed keeps the box on the sheet with the invalid message.
#include "model/GNumber.h"
#include "model/OwnedTerm.h"

namespace planora {

// Value formats of a term object.
inline constexpr int tofPlain = 0;
inline constexpr int tofDegrees = 1;   // the value is taken as radians and shown in degrees
inline constexpr int tofPiMultiple = 2;

class TGTermObj : public TGNumber, public ITermOwner, public TLegacyLoadable {
    PLANORA_CLASS(TGTermObj, TGNumber)

public:
    using TGeoObj::Init;
    void Init(TGeoObjListe* iObjList, const QString& iTermStr, const QString& iCommentStr, bool iShowTerm,
              bool iis_visible);

    [[nodiscard]] double Value() const noexcept { return FValue; }
    [[nodiscard]] const QString& Comment() const noexcept { return FComment; }
    void WriteComment(const QString& Value) { FComment = Value; }
    [[nodiscard]] int DeciDigits() const noexcept { return ReadDeciDigits(); }
    [[nodiscard]] int ReadDeciDigits() const noexcept { return FMyShape; }
    void WriteDeciDigits(int Value);
    [[nodiscard]] int OutFormat() const noexcept { return FOutFormat; }
    void WriteOutFormat(int Value);
    [[nodiscard]] bool ShowTerm() const noexcept { return FShowTerm; }
    void WriteShowTerm(bool Value);

    // Replaces the formula: the old one's objects stop being parents, the new one's become parents
    // when it compiles.
    void SetNewTerm(const QString& ts);
    // The formula's source, escaped for XML (the file's form, and the display's HTML).
    [[nodiscard]] QString GetTermString() const;
    [[nodiscard]] QString GetHTMLString() const;
    [[nodiscard]] QString GetValueStr() const;
    [[nodiscard]] bool IsEstimated() const;
    [[nodiscard]] OwnedTerm& Term() noexcept { return FTerm; }

    int OwnedTermCount() const override { return 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &FTerm : nullptr; }

    bool ReadIsVisible() const override;
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    void Invalidate() override;
    void Revalidate() override;
    void SaveState() override;
    void RestoreState() override;
    void AfterLoading(bool FromXML) override;
    double Dist(double xm, double ym) override;
    int GetMatchingCursor(TPoint mpt) const override;
    double GetValue(int selector) const override;
    void RebuildTermStrings() override;
    bool HasBuggyTerm() const override;
    void ReDimData() override;
    QString GetInfo() const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The second legacy generation's data after the common part; the term is compiled after loading.
    void LoadLegacyData(TValueReader& R);
    // Term objects came after the oldest generation: Load raises EStreamError.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    TRect CommentRect;
    int MinimalWidth = 0;
    QString CommentOutStr;

private:
    // Computes the value; errors of the computation make the object not valid.
    void Recalculate();
    [[nodiscard]] bool ValueShown() const;
    [[nodiscard]] QString BuildTextLine() const;

    // Queries of the display reprint the term from its tree: it is the object's own state.
    mutable OwnedTerm FTerm{*this};
    QString FComment;
    double FValue = 0.0;
    bool FShowTerm = false;
    int FOutFormat = tofPlain;
};

} // namespace planora
