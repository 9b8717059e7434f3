#pragma once
// German texts of the Riemann-sum dialog, the mapping edit dialog, the affine-map assistant with
// its question dialog, the plain OK/Cancel form and the two group windows (resource ids
// 24400-24599).
#include <QString>

namespace planora {

enum TAssistText : int {
    // Riemann sum
    AT_RiemannCaption = 24400,
    AT_RiemannCount,
    AT_RiemannKind,
    AT_UpperSum,
    AT_LowerSum,
    // mapping edit dialog
    AT_MappingCaption = 24410,
    AT_MappingEditCaption,
    AT_MappingEditInfo,
    AT_MappingViewCaption,
    AT_MappingViewInfo,
    AT_SyntaxError,
    // plain OK/Cancel form and the assistant's buttons
    AT_DialogCaption = 24420,
    AT_Next,
    AT_Help,
    AT_Finish,
    // first page
    AT_AssistantCaption = 24430,
    AT_ChooseKind,
    AT_AxisGroup,
    AT_FixPointGroup,
    AT_GeneralGroup,
    AT_KindShear,           // radio button captions, by Tag 1..8
    AT_KindStretch,
    AT_KindObliqueReflection,
    AT_KindAxial,
    AT_KindEuler,
    AT_KindRotation,
    AT_KindThreePairs,
    AT_KindMatrix,
    AT_NameShear = 24450,   // the names put in for "#"
    AT_NameStretch,
    AT_NameObliqueReflection,
    AT_NameAxial,
    AT_NameEuler,
    AT_NameRotation,
    AT_NameGeneral,
    // input pages: captions and headlines
    AT_Page2Caption = 24460,
    AT_Page2aCaption,
    AT_Page2bCaption,
    AT_Page2cCaption,
    AT_Page2dCaption,
    AT_Page2eCaption,
    AT_Page2Head,
    AT_Page2aHead,
    AT_Page2bHead,
    AT_Page2cHead,
    AT_Page2dHead,
    AT_Page2eHead,
    // input pages: instructions
    AT_Axis2 = 24480,
    AT_PointNearAxis,
    AT_Image2,
    AT_Euler1,
    AT_Euler2,
    AT_Euler3,
    AT_Euler4,
    AT_Axis2b,
    AT_Image2b,
    AT_Rot1,
    AT_Rot2,
    AT_Rot3,
    AT_Rot4,
    AT_Rot5,
    AT_Pair1,
    AT_PairImage,
    AT_Pair2,
    AT_Pair3,
    // matrix page notes
    AT_MatrixNote = 24500,
    AT_NextButtonNote1,
    AT_NextWord,
    AT_NextButtonNote2,
    // closing pages
    AT_Page3Caption = 24510,
    AT_FailureCaption,
    AT_Success,
    AT_SuccessHow1,
    AT_SuccessHowButton,
    AT_SuccessHow3,
    AT_SuccessHowPage,
    AT_SuccessHow5,
    AT_ApplyAtOnce,
    AT_Failed,
    AT_FailedWhy,
    AT_FailedRepeat,
    AT_Exists,
    AT_ExistsWhy,
    // question dialog
    AT_AskCaption = 24530,
    AT_AskText,
    AT_AskYes,
    AT_AskNew,
    AT_AskAbandon,
    // group windows
    AT_NewGroup = 24540,
    AT_EditGroup,
    AT_GroupName,
    AT_Visibility,
    AT_Static,
    AT_Visible,
    AT_Invisible,
    AT_Dynamic,
    AT_AddObjects,
    AT_Close,
    AT_NeedName,
    AT_BadCondition,
    AT_MembersCaption = 24560,
    AT_MembersText1,
    AT_MembersOkay,
    AT_MembersText2,
    AT_SelectAll,
    AT_UnselectAll,
    AT_DeleteEmptyGroup,
};

// Registers the texts (idempotent).
void RegisterAssistTexts();
[[nodiscard]] QString AssistText(TAssistText id);
// The first "#" of text (if any) replaced by s.
[[nodiscard]] QString ReplaceFirstHash(QString text, const QString& s);
// A text in double quotation marks.
[[nodiscard]] QString Quoted(TAssistText id);

} // namespace planora
