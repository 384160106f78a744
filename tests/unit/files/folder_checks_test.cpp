// Drives, target folders, overwrite questions, backups and forced deletes.
#include "files/folder_checks.h"

#include <gtest/gtest.h>

#include "file_test_support.h"
#include "files/backup.h"
#include "scripted_confirmation.h"

namespace phonix {
namespace {

namespace fs = std::filesystem;

// Tests the decisions made before a file is written or deleted, using made-up mount tables and a
// real scratch folder. Text in mountinfo form is parsed into a table that tells the kind of drive
// under a path, and the folder check takes that table as an argument, so a CD-ROM can be imitated
// on any disk. Answers to questions are queued with Then before a call, and the last message is
// read back afterwards. The delete and backup tests work on real files and their permissions.
TEST(MountTable, ParsesMountInfo) {
  // The doubled backslash leaves \040 in the text, the octal escape mountinfo uses for a space.
  // After the lone dash come the file system type, the device and the file system's own options,
  // which in the /mnt/ro line say ro although the mount options before the dash say rw.
  const TMountTable table = TMountTable::Parse(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 22 11:0 / /media/cdrom ro,nosuid - iso9660 /dev/sr0 ro\n"
      "31 22 8:17 / /mnt/dysk\\040USB rw - vfat /dev/sdb1 rw\n"
      "32 22 8:18 / /mnt/płyta rw - udf /dev/sr1 rw\n"
      "33 22 8:19 / /mnt/ro rw - ext4 /dev/sdc1 ro\n"
      "34 22 0:5 / /mnt/dysk\\040USB/głęboko rw - tmpfs tmpfs rw\n"
      "garbage line\n");
  // Seven lines go in and six mounts come out: a line that does not parse is dropped without
  // spoiling the others.
  ASSERT_EQ(table.Mounts().size(), 6u);
  struct TCase {
    const char* path;
    TDriveKind kind;
  };
  // The deepest mount point that matches whole folder names decides: /media/cdromy only shares
  // letters with /media/cdrom and so falls to the root drive. Dots are resolved first, so
  // /mnt/dysk USB/głęboko/../../ro/x becomes /mnt/ro/x. A disc file system such as udf, or a file
  // system that is itself read-only, counts as a CD-ROM.
  for (const TCase& c :
       {TCase{"/home/lab/Dane pomiarowe", TDriveKind::Fixed},
        TCase{"/media/cdrom/pomiary", TDriveKind::CdRom}, TCase{"/media/cdromy", TDriveKind::Fixed},
        TCase{"/mnt/dysk USB/a.apm", TDriveKind::Fixed}, TCase{"/mnt/płyta", TDriveKind::CdRom},
        TCase{"/mnt/ro/x", TDriveKind::CdRom},
        TCase{"/mnt/dysk USB/głęboko/../../ro/x", TDriveKind::CdRom},
        TCase{"", TDriveKind::Missing}}) {
    EXPECT_EQ(table.DriveKind(c.path), c.kind) << c.path;
  }
  // Without mounts there is not even a root to fall back on, so an ordinary path is Missing too.
  EXPECT_EQ(TMountTable::Parse("").DriveKind("/home"), TDriveKind::Missing);
  EXPECT_NE(TMountTable::System().DriveKind("/"), TDriveKind::Missing);
}

TEST(MountTable, AsksTheDeviceWhetherItIsRemovable) {
  std::vector<std::string> asked;
  const TMountTable table = TMountTable::Parse(
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "31 22 8:17 / /media/pendrive rw - vfat /dev/sdb1 rw\n"
      "32 22 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n",
      [&asked](const std::string& device) {
        asked.push_back(device);
        return device != "8:1";
      });
  // Compared before the first DriveKind call, which shows that the questions are put while
  // parsing, one for each mount and in the order of the lines.
  EXPECT_EQ(asked, (std::vector<std::string>{"8:1", "8:17", "11:0"}));
  EXPECT_EQ(table.DriveKind("/home"), TDriveKind::Fixed);
  EXPECT_EQ(table.DriveKind("/media/pendrive/Dane"), TDriveKind::Removable);
  // An optical disc stays a CD-ROM drive, removable or not.
  EXPECT_EQ(table.DriveKind("/media/cdrom"), TDriveKind::CdRom);
}

class FolderChecksTest : public ::testing::Test {
 protected:
  test::TScriptedConfirmation script;
  // Must stay above `mounts`, whose initialiser uses this path: members are built in the order of
  // declaration.
  test::TTempDir dir;
  // The scratch folder on a writable drive, with a CD-ROM mounted inside it.
  TMountTable mounts = TMountTable::Parse(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 11:0 / " +
      (dir / "cdrom").string() + " ro - iso9660 /dev/sr0 ro\n");
};

TEST_F(FolderChecksTest, TargetFolder) {
  EXPECT_TRUE(CheckTargetFolder(dir.Path(), "plików pomiarowych", mounts));

  // Two levels are absent, so agreeing to the question has to create the parent folder as well.
  const std::string missing = dir / "Dane pomiarowe" / "2024";
  script.Then(ansNo);
  EXPECT_FALSE(CheckTargetFolder(missing, "plików pomiarowych", mounts));
  EXPECT_EQ(script.Last().text, "Folder plików pomiarowych\r\n" + missing +
                                    "\r\nnie istnieje.\r\nCzy utworzyć ten folder?");
  EXPECT_EQ(script.Last().caption, "Utwórz folder");
  EXPECT_EQ(script.Last().buttons, TButtons::YesNo);
  EXPECT_FALSE(fs::exists(missing));
  script.Then(ansYes);
  // The message shows the path as it was given, slash included, and an empty description leaves no
  // space after "Folder".
  EXPECT_TRUE(CheckTargetFolder(missing + "/", "", mounts));
  EXPECT_EQ(script.Last().text,
            "Folder\r\n" + missing + "/\r\nnie istnieje.\r\nCzy utworzyć ten folder?");
  EXPECT_TRUE(fs::is_directory(missing));

  const std::string cd = dir / "cdrom";
  // The folder really exists on a writable disk, so the refusal can come only from the mount
  // table.
  fs::create_directory(cd);
  script.Then(ansYes);
  EXPECT_FALSE(CheckTargetFolder(cd, "", mounts));
  EXPECT_EQ(script.Last().text, "Nie można dokonywać zapisu w napędzie CDROM.");
  EXPECT_EQ(script.Last().caption, "BŁĄD");
  script.Then(ansYes);
  // For a missing folder on a CD-ROM there is no offer to create it, only the error.
  EXPECT_FALSE(CheckTargetFolder(cd + "/nowy", "kopii zapasowych", mounts));
  EXPECT_EQ(script.Last().text, "Folder kopii zapasowych\r\n" + cd +
                                    "/nowy\r\nnie istnieje.\r\n"
                                    "Nie można utworzyć folderu w napędzie CDROM.");
  EXPECT_FALSE(fs::exists(cd + "/nowy"));

  script.Then(ansYes);
  // The folder exists, but the empty table knows no drive for it, and that alone is enough to
  // refuse.
  EXPECT_FALSE(CheckTargetFolder(dir.Path(), "plików pomiarowych", TMountTable::Parse("")));
  EXPECT_EQ(script.Last().text,
            "Napęd folderu plików pomiarowych\r\n" + dir.Path().string() + "\r\nnie istnieje.");
}

TEST_F(FolderChecksTest, Overwrite) {
  EXPECT_TRUE(CheckOverwrite(dir / "nowy.apm", "Zapisz jako"));
  const std::string plain = dir / "zwykły.apm";
  test::WriteAll(plain, {1});
  // No answer is queued up to here: an existing ordinary file passes as quietly as a missing one.
  EXPECT_TRUE(CheckOverwrite(plain, "Zapisz jako"));

  fs::create_directory(dir / "folder.apm");
  script.Then(ansYes);
  EXPECT_FALSE(CheckOverwrite(dir / "folder.apm", "Zapisz jako"));
  EXPECT_EQ(script.Last().text, "Plik\r\n" + (dir / "folder.apm").string() +
                                    "\r\nnie może zostać utworzony,\r\n"
                                    "ponieważ już istnieje folder o tej nazwie.");
  EXPECT_EQ(script.Last().caption, "Zapisz jako");

  const std::string hidden = dir / ".ukryty.apm";
  test::WriteAll(hidden, {1});
  fs::permissions(hidden, fs::perms::owner_read);
  // One answer for each of the two calls below: yes lets the write go ahead, no refuses it.
  script.Then(ansYes).Then(ansNo);
  EXPECT_TRUE(CheckOverwrite(hidden, "Zapisz jako"));
  EXPECT_EQ(script.Last().text, "Plik\r\n" + hidden +
                                    "\r\nposiada atrybut 'tylko do odczytu', 'ukryty'\r"
                                    "Zapisać mimo to?");
  EXPECT_EQ(script.Last().buttons, TButtons::YesNo);
  EXPECT_FALSE(CheckOverwrite(hidden, "Zapisz jako"));
  // With write permission back only the leading dot is left, so the message names just 'ukryty'.
  fs::permissions(hidden, fs::perms::owner_write, fs::perm_options::add);
  script.Then(ansYes);
  EXPECT_TRUE(CheckOverwrite(hidden, "Zapisz jako"));
  EXPECT_EQ(script.Last().text,
            "Plik\r\n" + hidden + "\r\nposiada atrybut 'ukryty'\rZapisać mimo to?");
}

TEST_F(FolderChecksTest, FilesAndFolders) {
  test::WriteAll(dir / ".ukryty", {1, 2, 3});
  EXPECT_TRUE(FileExists(dir / ".ukryty"));
  EXPECT_FALSE(FileExists(dir.Path()));
  std::uintmax_t size = 0;
  EXPECT_TRUE(FileSizeOf(dir / ".ukryty", size));
  EXPECT_EQ(size, 3u);
  EXPECT_FALSE(FileSizeOf(dir / "brak", size));
  EXPECT_TRUE(FolderExists(dir.Path().string() + "/"));
  EXPECT_FALSE(FolderExists(dir / ".ukryty"));
  EXPECT_TRUE(DriveExists(dir.Path()));

  fs::permissions(dir / ".ukryty", fs::perms::owner_read);
  EXPECT_TRUE(DeleteFileForced(dir / ".ukryty"));
  EXPECT_FALSE(fs::exists(dir / ".ukryty"));
  // The file is already gone, and deleting nothing is reported as failure.
  EXPECT_FALSE(DeleteFileForced(dir / ".ukryty"));
}

TEST_F(FolderChecksTest, Backups) {
  const std::string data = dir / "Dane pomiarowe";
  const std::string backups = dir / "Kopie zapasowe";
  fs::create_directory(data);
  const std::string file = data + "/sprężarka.apm";
  test::WriteAll(file, {1});

  struct TCase {
    TBackupPolicy policy;
    std::string source;
    std::string backup;
  };
  // A backup keeps its name when it goes to another folder. When the backup folder is the source's
  // own, a tilde after the last dot keeps the two apart: sprężarka.apm gives sprężarka.~apm, and
  // x..apm gives x..~apm.
  const TCase cases[] = {
      {{true, backups, data}, file, backups + "/sprężarka.apm"},
      {{true, data, data}, file, data + "/sprężarka.~apm"},
      {{true, backups, data}, backups + "/x..apm", backups + "/x..~apm"},
      {{true, backups, data}, dir / "Wzorce RSS.dat", backups + "/Wzorce RSS.dat"},
  };
  for (const TCase& c : cases) EXPECT_EQ(BackupPathOf(c.source, c.policy), c.backup);

  const TBackupPolicy policy{true, backups, data};
  MakeBackup(file, {false, backups, data});
  // With backups switched off the folder is not even created; the next call creates it when it is
  // first needed.
  EXPECT_FALSE(fs::exists(backups));
  MakeBackup(file, policy);
  EXPECT_EQ(test::ReadAll(backups + "/sprężarka.apm"), test::TFileBytes{1});
  // The next backup replaces the previous one, even a read-only one.
  fs::permissions(backups + "/sprężarka.apm", fs::perms::owner_read);
  test::WriteAll(file, {2, 2});
  MakeBackup(file, policy);
  EXPECT_EQ(test::ReadAll(backups + "/sprężarka.apm"), (test::TFileBytes{2, 2}));
  // A source that does not exist is passed over: the folder still holds just the data and backup
  // folders.
  MakeBackup(dir / "brak.apm", policy);
  EXPECT_EQ(dir.Names().size(), 2u);
  EXPECT_EQ(fs::directory_iterator(backups)->path().filename(), "sprężarka.apm");
}

}  // namespace
}  // namespace phonix
