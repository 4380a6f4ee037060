// The network repair's message texts (UTF-8), each in Chinese and English.
#pragma once

// One message as two text and caption pairs, one per language; all four are string literals with
// static storage, so pointers into them stay valid for the whole run.
struct RepairText {
  const char* chinese;
  const char* chineseCaption;
  const char* english;
  const char* englishCaption;
};

inline constexpr RepairText kTextSameAddress{
    "打印机IP和本地IP不可以相同！", "错误",
    "Printer IP and local IP should not be the same !", "Error"};

inline constexpr RepairText kTextOtherSubnet{
    "打印机IP和本地IP必须处于同一个子网下(前三段必须相同)！", "错误",
    "Printer IP and local IP should have the same subnet(the left 3 part should be the same)!", "Error"};

// The octets listed in both texts are the ones IsBoardLastOctet's comment names; a change to that
// set has to be made in these texts as well.
inline constexpr RepairText kTextLastOctet{
    "打印机IP最后一段必须是以下某个值！\n25\n201\n202\n203\n204\n206\n208\n212\n216\n", "错误",
    "The last part of printer IP should be the value below！\n25\n201\n202\n203\n204\n206\n208\n212\n216\n",
    "Error"};

// Unlike the other messages, this one is captioned as a warning in both languages.
inline constexpr RepairText kTextConnectFailed{
    "连接失败！\n\n原因有可能是:\n1.校准工具打印机IP和实际打印机IP不一致\n 解决方案：\n  "
    "在打印机屏幕待机界面下-》进入功能菜单-》进入设备信息-》将最后一行的IP信息输入到校准工具的打印机IP。 "
    "接受然后重新联机\n2.应用程序端口被其他程序占用\n3.网络电缆未连接或者硬件故障",
    "警告",
    "Test connection failed！\n\nThe reason might be:\n1.Printer IP and actual printer IP are inconsistent\n "
    "Solution：\n  Enter the menu of printer-》enter device information-》use the IP information of last line. "
    "Apply and reconnect\n2.The net port is occupied by other program\n3.Cable dose not connect or hardware error",
    "Warning"};

inline constexpr RepairText kTextNoRights{
    "权限不足，请以管理员身份运行程序!", "错误",
    "Permission denied.Please run it as administrator!", "Error"};
