#pragma once
// The command ids of Corvane's menus, toolbar, accelerators and tree popups.
// The numbers are the tool's own and stay fixed: help topics and scripts refer
// to them.

namespace Cmd {
inline constexpr unsigned FileNew = 57600;
inline constexpr unsigned FileOpen = 57601;
inline constexpr unsigned FileSave = 57603;
inline constexpr unsigned FileSaveAs = 57604;
inline constexpr unsigned FileMru1 = 57616; // .. FileMru1 + 9
inline constexpr unsigned MruCount = 10;
inline constexpr unsigned EditUndo = 57643;
inline constexpr unsigned EditRedo = 57644;
inline constexpr unsigned AppAbout = 57664;
inline constexpr unsigned AppExit = 57665;
inline constexpr unsigned HelpTopics = 57667;
inline constexpr unsigned ContextHelp = 57669;
inline constexpr unsigned Help = 57670;
inline constexpr unsigned ViewToolbar = 59392;
inline constexpr unsigned ViewStatusBar = 59393;

inline constexpr unsigned UploadConfig = 139;
inline constexpr unsigned SelectTelvaIp = 32788;
inline constexpr unsigned MonitorInputs = 32790;
inline constexpr unsigned MonitorOutputs = 32791;
inline constexpr unsigned MonitorBtModule = 32792;
inline constexpr unsigned MonitorDiag = 32795;
inline constexpr unsigned DownloadConfig = 32801;
inline constexpr unsigned ReadRevInfo = 32803;
inline constexpr unsigned AutoConfigure = 32804;
inline constexpr unsigned AutoMap = 32805;
inline constexpr unsigned ScannerProps = 32806;
inline constexpr unsigned MapRackManually = 32807;
inline constexpr unsigned DeleteRack = 32810;
inline constexpr unsigned ModuleProps = 32811;
inline constexpr unsigned AddRack = 32814;
inline constexpr unsigned DeletePartialRack = 32816;
inline constexpr unsigned AddPartialRack = 32817;
inline constexpr unsigned ClearAllMappings = 32834;
inline constexpr unsigned RemapAll = 32835;
inline constexpr unsigned ExportAlias = 32836;
inline constexpr unsigned ClearRackMap = 32837;
inline constexpr unsigned MapBtManually = 32838;
inline constexpr unsigned ClearBtMap = 32839;
inline constexpr unsigned ArchiveTemplates = 32840;
inline constexpr unsigned ArchiveCheck = 32841;
inline constexpr unsigned DeleteBtModule = 32843;
inline constexpr unsigned ResizePartialRack = 32850;
inline constexpr unsigned CompareWithModule = 32860;
inline constexpr unsigned ScanAndCompare = 32861;
inline constexpr unsigned VerifyAfterDownload = 32862;
inline constexpr unsigned BackupBeforeOverwrite = 32863;

// The block map, the I/O report and the address lookup.
inline constexpr unsigned ExportReport = 32870;
inline constexpr unsigned PrintReport = 32871;
inline constexpr unsigned PrintReportPdf = 32872;
inline constexpr unsigned FindAddress = 32873;
inline constexpr unsigned ViewBlockMap = 32874;

// The plant: every module of a plant file at once.
inline constexpr unsigned PlantStatus = 32880;
} // namespace Cmd
