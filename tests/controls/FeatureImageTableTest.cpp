/*
 * Checks the table of image names by id, the pictures loaded through those names, and the refusal
 * of names that could lead out of the image folder. A table reads its names when it is
 * constructed, so a test writes its store values first and builds the table afterwards;
 * GetFeatureText reads the store at each call instead. The fixture gives each test its own store
 * and folders in a temporary directory. The repair test also changes the working directory, the
 * shipped folder and the message box hook, which hold for the whole process and have to be put
 * back.
 */
#include "controls/FeatureImageTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/EtcConfig.h"
#include "common/ShippedFiles.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/QtBridge.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"

namespace {

// A settings store of the test's own in a per-run folder, and an image folder beside it.
class FeatureImageTableTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("image"));
    // Lies beside the image folder, so that "../secret/x" names a file that does exist.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("secret"));
    // Neither file exists in the fresh folder, so what a test reads is a default or a value it set
    // itself.
    m_store.Load(platform::FromQString(m_dir.filePath("etcConfig.xml")), platform::FromQString(m_dir.filePath("defaults.xml")));
    m_folder = platform::FromQString(m_dir.filePath("image")) + L"/";
  }
  // The width serves as the picture's identity: tests tell by it which file was loaded.
  void Picture(const QString& relative, int width)
  {
    QImage image(width, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(m_dir.filePath(relative)));
  }

  QTemporaryDir m_dir;
  CEtcConfig m_store;
  CString m_folder;
};

TEST_F(FeatureImageTableTest, NamesFromTheStoreWithTheirDefaults)
{
  // Stored before the table is built, so id 120 shows this value and not its default.
  ASSERT_TRUE(m_store.SetValue(L"BeiJingString", L"大单排行2", L"大单榜"));
  CFeatureImageTable table(&m_store, m_folder);
  struct Case
  {
    int id;
    LPCTSTR name;
  };
  // Ids outside the table, such as 0, 12, 121 and 178, give an empty name. Names are not unique:
  // ids 1 and 124 share one.
  const Case cases[] = {
      {1, L"大盘抄底"}, {11, L"热门强势"}, {12, L""},    {101, L"大盘主力成本"}, {119, L"大单统计"},
      {120, L"大单榜"}, {121, L""},        {123, L""},   {124, L"大盘抄底"},     {147, L"短线选股(多)"},
      {157, L"砚汀选股(空)"}, {174, L"DDE"}, {177, L"定制选股"}, {178, L""},   {0, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(table.GetImageName(c.id), CString(c.name)) << c.id;

  // Texts are read at each call, with the key as default; the table keeps what it read when built.
  EXPECT_EQ(table.GetFeatureText(L"短线选股多"), CString(L"短线选股多"));
  ASSERT_TRUE(m_store.SetValue(L"BeiJingString", L"短线选股多", L"短线多"));
  EXPECT_EQ(table.GetFeatureText(L"短线选股多"), CString(L"短线多"));
  EXPECT_EQ(table.GetImageName(147), CString(L"短线选股(多)"));
  EXPECT_EQ(table.GetFeatureText(nullptr), CString());

  EXPECT_EQ(table.GetFeatureText(L""), CString());

  // Without a store that answers every name and text is empty.
  CFeatureImageTable bare(nullptr, m_folder);
  EXPECT_EQ(bare.GetImageName(1), CString());
  EXPECT_EQ(bare.GetFeatureText(L"网站"), CString());
  // A store that was never loaded counts the same as no store at all: not even the defaults come
  // through.
  CEtcConfig unloaded;
  CFeatureImageTable silent(&unloaded, m_folder);
  EXPECT_EQ(silent.GetImageName(1), CString());
  EXPECT_EQ(silent.GetFeatureText(L"网站"), CString());
}

TEST_F(FeatureImageTableTest, LoadsPicturesOnlyFromTheImageFolder)
{
  Picture("image/大盘抄底.png", 21);
  Picture("image/抄底图.png", 33);
  Picture("secret/x.png", 44);
  ASSERT_TRUE(m_store.SetValue(L"BeiJingImage", L"大盘逃顶", L"抄底图"));
  // Ids 3, 4 and 5 get a leading "..", one in the middle of a path, and one written with
  // backslashes.
  ASSERT_TRUE(m_store.SetValue(L"BeiJingImage", L"牛熊分界", L"../secret/x"));
  ASSERT_TRUE(m_store.SetValue(L"BeiJingImage", L"短线操盘", L"sub/../x"));
  ASSERT_TRUE(m_store.SetValue(L"BeiJingImage", L"中线操盘", L"..\\secret\\x"));
  CFeatureImageTable table(&m_store, m_folder);

  struct Case
  {
    int id;
    UINT width;  // 0: no picture
  };
  const Case cases[] = {
      {1, 21},  // the default name
      {2, 33},  // the stored name
      {3, 0},   // a separator and "..": refused, though the file exists
      {4, 0},
      {5, 0},
      {6, 0},   // no such file
      {12, 0},  // not in the table
      {121, 0},
  };
  for (const Case& c : cases) {
    // The caller owns the returned image, hence the unique_ptr.
    std::unique_ptr<Gdiplus::Image> image(table.LoadImage(c.id));
    if (!c.width) {
      EXPECT_EQ(image, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(image, nullptr) << c.id;
    EXPECT_EQ(image->GetWidth(), c.width) << c.id;
  }
  // A slash, a backslash or two dots in a row are refused wherever they stand, so "x..y" fails
  // although it has no separator. A single dot and the empty name pass.
  for (LPCTSTR name : {L"a/b", L"a\\b", L"..", L"x..y", L"/abs"}) EXPECT_FALSE(CFeatureImageTable::IsSafeImageName(name));
  for (LPCTSTR name : {L"大盘抄底", L"a.b", L""}) EXPECT_TRUE(CFeatureImageTable::IsSafeImageName(name));
}

// The pictures are the installation's: one that does not decode, or is missing, comes from the shipped copy
// (the damaged one kept aside); one that is not shipped stays missing.
TEST_F(FeatureImageTableTest, APictureThatDoesNotDecodeComesBackFromTheInstallation)
{
  // Restores the working directory in its destructor, so this also happens when an ASSERT leaves
  // the test early.
  struct InDataFolder
  {
    explicit InDataFolder(const QString& folder) { std::filesystem::current_path(folder.toStdString()); }
    ~InDataFolder() { std::filesystem::current_path(previous); }
    // Initialised before the constructor body runs, so it holds the folder from before the switch.
    std::filesystem::path previous = std::filesystem::current_path();
  } inFolder(m_dir.path());
  CTempFolder installation("qlnx_images_shipped");
  std::filesystem::create_directories(installation.Path() / "image");
  QImage shipped(17, 10, QImage::Format_ARGB32);
  shipped.fill(Qt::blue);
  for (const char* name : {"大盘抄底.png", "大盘逃顶.png"})
    ASSERT_TRUE(shipped.save(QString::fromStdString((installation.Path() / "image" / name).string())));
  SetShippedFolder(installation.Path());
  std::vector<CString> boxes;
  // Stands in for the real message box, which would wait for a click, and keeps the texts for the
  // checks.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  // Begins like a PNG but cannot be decoded, so finding the file is not enough to accept it.
  const std::string damaged = "\x89PNG\r\n half a picture";
  TempWorkDir::WriteFile("image/大盘抄底.png", damaged);
  // The relative folder resolves against the working directory that inFolder has set.
  CFeatureImageTable table(&m_store, L"./image/");
  for (int id : {1, 2}) {  // damaged, missing
    std::unique_ptr<Gdiplus::Image> image(table.LoadImage(id));
    ASSERT_NE(image, nullptr) << id;
    EXPECT_EQ(image->GetWidth(), 17u) << id;
  }
  EXPECT_EQ(std::unique_ptr<Gdiplus::Image>(table.LoadImage(3)), nullptr) << "not shipped";
  EXPECT_EQ(TempWorkDir::ReadFile("image/大盘抄底.png.broken-1"), damaged);
  ASSERT_EQ(boxes.size(), 1u) << "told of the damaged picture only";
  EXPECT_NE(boxes[0].Find(L"大盘抄底.png.broken-1"), -1) << boxes[0].Str();
  // The hook refers to the local boxes, so it must be removed before that goes out of scope.
  platform::SetMessageBoxHook(nullptr);
  SetShippedFolder({});
}

TEST_F(FeatureImageTableTest, SuppliedTableIsCopiedWhole)
{
  CFeatureImageTable table(&m_store, m_folder);
  // Filled beforehand to show that Copy replaces the map and does not add to it. Nothing has been
  // supplied yet, so the result is empty even though the table has its built-in names.
  CFeatureNameMap out = {{9, L"old"}};
  table.Copy(out);
  EXPECT_TRUE(out.empty());
  table.SetSuppliedTable({{3, L"牛熊分界"}, {158, L"网站"}});
  // Replaces the first supplied table as a whole, so entry 3 must be gone from the copy.
  table.SetSuppliedTable({{158, L"网站"}});
  table.Copy(out);
  EXPECT_EQ(out, (CFeatureNameMap{{158, L"网站"}}));
}

}  // namespace
