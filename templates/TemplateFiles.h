#pragma once
// Where template files live: the "Templates" folder beside the programs,
// the file of a template name, and the names a folder offers. Paths are
// built in full; the process's current directory is never changed.

#include <string>
#include <vector>

inline constexpr const char* TemplateExtension = ".BtModTpl";
inline constexpr unsigned TemplateNameMaxChars = 15;

// exeDirectory + "/Templates".
std::string TemplatesFolder(const std::string& exeDirectory);

// The template's file name, "<name>.BtModTpl", as messages show it.
std::string TemplateFileName(const std::string& name);

// The full path of the template's file in the folder.
std::string TemplateFilePath(const std::string& templatesDir, const std::string& name);

// A name that can stand for a file inside the folder: 1 to 15 characters,
// no path separator, so that no module type reaches a file elsewhere.
bool IsTemplateNameUsable(const std::string& name);

// Every "*.BtModTpl" file of the folder (extension in any letter case),
// without the extension, in the order the folder listing gives them. Longer
// names are listed too; the caller decides what to do with them. An absent
// folder lists nothing.
std::vector<std::string> ListTemplateNames(const std::string& templatesDir);
