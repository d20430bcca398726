// Stand-in for the part of Apple's Core Services (File Manager, Folder Manager, Alias Manager) that
// Kalvet uses, with Apple's names and signatures.
//
// An FSRef names an existing file or folder; here it carries that item's POSIX path. The user domain's
// special folders lie where Linux keeps them: Application Support is $XDG_CONFIG_HOME (by default
// $HOME/.config), Documents the documents folder of xdg-user-dirs (by default $HOME/Documents); tests
// and the test host point HOME and XDG_CONFIG_HOME at folders of their own. FSPathMakeRef follows symbolic
// links, the last one of the path too, as the system does, so its reference names the item finally reached. A
// reference to a link itself, made with kFSPathMakeRefDoNotFollowLeafSymlink, stands in for one to a Finder
// alias file: FSResolveAliasFile follows it to its target.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// UInt8, UInt32 and Boolean come with Core Foundation, as on a Mac.
typedef int16_t SInt16;
typedef uint32_t OSType;
typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef SInt16 FSVolumeRefNum;
typedef UInt32 OptionBits;

enum {
    noErr = 0,
    fnfErr = -43,   // no item at the path, or an alias whose target is gone
    paramErr = -50, // a null argument, an unknown domain or folder type, or a buffer too small
    dirNFErr = -120 // a folder on the way could not be found or made
};

enum { kUserDomain = -32763 };

enum {
    kDocumentsFolderType = 0x646F6373,          // 'docs'
    kApplicationSupportFolderType = 0x61737570, // 'asup'
};

enum { kDontCreateFolder = 0, kCreateFolder = 1 };

// An item of the file system. Apple's is opaque; the stand-in's holds the item's POSIX path.
typedef struct FSRef {
    UInt8 hidden[1024];
} FSRef;

// The special folder `folderType` of domain `vRefNum` (only kUserDomain); with kCreateFolder it is made,
// with any missing folder above it, when it does not exist yet.
OSErr FSFindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);
enum { kFSPathMakeRefDefaultOptions = 0, kFSPathMakeRefDoNotFollowLeafSymlink = 0x01 };

// A reference to the existing item at the UTF-8 POSIX `path`, after every symbolic link on the way,
// the last one included; fnfErr when nothing is there (a link whose target is gone included).
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
// The same; with kFSPathMakeRefDoNotFollowLeafSymlink a link at the end of `path` is not followed and
// the reference names the link itself.
OSStatus FSPathMakeRefWithOptions(const UInt8* path, OptionBits options, FSRef* ref, Boolean* isDirectory);
// The item's POSIX path, NUL-terminated, into `path` of `pathBufferSize` bytes; paramErr when it does
// not fit.
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 pathBufferSize);
// When `theRef` names an alias (here a symbolic link), replaces it by the alias's target, following
// further aliases when `resolveAliasChains`; fnfErr when the target is gone. `wasAliased` tells whether
// `theRef` was an alias, `targetIsFolder` whether the item finally named is a folder.
OSErr FSResolveAliasFile(FSRef* theRef, Boolean resolveAliasChains, Boolean* targetIsFolder,
                         Boolean* wasAliased);

#ifdef __cplusplus
}
#endif
