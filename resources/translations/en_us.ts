<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MessageDlg</name>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LumoraMain</name>
    <message>
        <source>设置文件无法读取，已恢复为默认设置：
%1
原文件已保存为：
%2</source>
        <translation>The settings file could not be read and has been reset to the defaults:
%1
The old file is kept as:
%2</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>manualdlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>软件说明文档</source>
        <translation>Software documentation</translation>
    </message>
    <message>
        <source>1.打印文件
在打印页面点击“添加文件”，选择RIP输出的prn文件（扩展名.prn），prn文件会加入打印列表。
选中列表中的文件，可以查看预览、文件尺寸和打印参数。
点击“开始打印”，软件把文件发送到打印机。

2.打印列表
列表中的文件按顺序打印。要停止正在打印的任务，关闭窗口并确认，或在RIP中取消。
打印完成的文件可以手动删除（delete），或勾选“删除打印完成的项”自动删除。

3.校准与设置
更换喷头或介质后，先在校准页面打印校准图案，再在设置页面保存参数。</source>
        <translation>1.Print files
On the print page click "File" and choose a prn file from the RIP (extension .prn): the prn file joins the print list.
Select a file in the list to see its preview, its size and its print settings.
Click "Start" and the program sends the file to the printer.

2.Print list
The files of the list print in order. To stop the job being printed, close the window and confirm, or stop it from the RIP.
Finished files can be deleted by hand (delete), or automatically with "Delete finished items".

3.Calibration and settings
After changing a head or the media, print the calibration patterns on the Align page, then save the values on the Setup page.</translation>
    </message>
</context>
<context>
    <name>ChooseHeadDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>选择喷头</source>
        <translation>Choose nozzle</translation>
    </message>
    <message>
        <source>喷头：</source>
        <translation>Nozzle:</translation>
    </message>
    <message>
        <source>左头</source>
        <translation>L-Head</translation>
    </message>
    <message>
        <source>右头</source>
        <translation>R-Head</translation>
    </message>
    <message>
        <source>双头</source>
        <translation>Two-Head</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PasswordDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>密码框</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>密码:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>addPrnFiles</name>
    <message>
        <source>隐藏</source>
        <translation>HIDE</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>SHOW</translation>
    </message>
    <message>
        <source>文件路径：</source>
        <translation>FilePath:</translation>
    </message>
    <message>
        <source>颜色数：</source>
        <translation>Colors:</translation>
    </message>
    <message>
        <source>宽度：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>图形大小：</source>
        <translation>PrnSize:</translation>
    </message>
    <message>
        <source>分辨率：</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>高度：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>文件路径</source>
        <translation>FilePath</translation>
    </message>
    <message>
        <source>颜色数:</source>
        <translation>Colors:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>分辨率:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>图形大小:</source>
        <translation>PrnSzie:</translation>
    </message>
    <message>
        <source>%1MB(%2字节)</source>
        <translation>%1MB(%2byte)</translation>
    </message>
    <message>
        <source>添加成功</source>
        <translation>Add ok</translation>
    </message>
    <message>
        <source>添加失败</source>
        <translation>Add failed</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>printRecords</name>
    <message>
        <source>打印时间</source>
        <translation>Printing time</translation>
    </message>
    <message>
        <source>记录文件路径</source>
        <translation>File path</translation>
    </message>
    <message>
        <source>已打印份数</source>
        <translation>Had Printed</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>颜色数</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>打印记录</source>
        <translation>Print history</translation>
    </message>
    <message>
        <source>打印记录文件 %1 %2。
该文件保持原样。本次运行的打印记录不存入该文件，而是逐条写入程序日志 %3。</source>
        <translation>The print history file %1 %2.
The file is kept as it is. This run&apos;s print records are not stored in it: each is written to the program log %3 instead.</translation>
    </message>
    <message>
        <source>不是数据库文件</source>
        <translation>is not a database</translation>
    </message>
    <message>
        <source>不完整（文件被截断）</source>
        <translation>is truncated</translation>
    </message>
    <message>
        <source>已损坏</source>
        <translation>is damaged</translation>
    </message>
    <message>
        <source>不是打印记录数据库（其中的表属于别的程序）</source>
        <translation>is not a print history (its tables belong to another program)</translation>
    </message>
    <message>
        <source>无法打开（%1）</source>
        <translation>cannot be opened (%1)</translation>
    </message>
</context>
<context>
    <name>PrintTaskItem</name>
    <message>
        <source>文件名</source>
        <translation>File</translation>
    </message>
    <message>
        <source>完成份数:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>发送进度:</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>任务状态</source>
        <translation>TaskState</translation>
    </message>
    <message>
        <source>纵向幅数:</source>
        <translation>VertCount:</translation>
    </message>
    <message>
        <source>纵向间隔(mm):</source>
        <translation>V-Spacing(mm):</translation>
    </message>
    <message>
        <source>横向幅数:</source>
        <translation>HoriCount:</translation>
    </message>
    <message>
        <source>横向间隔:</source>
        <translation>H-Spacing(mm):</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>打印中...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>暂停中...</source>
        <translation>Paused...</translation>
    </message>
    <message>
        <source>停止中...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>完成份数:%1</source>
        <translation>Printed:%1</translation>
    </message>
</context>
<context>
    <name>PrintTask</name>
    <message>
        <source>%1/%2（失败）</source>
        <translation>%1/%2 (failed)</translation>
    </message>
    <message>
        <source>%1/%2（已取消）</source>
        <translation>%1/%2 (cancelled)</translation>
    </message>
</context>
<context>
    <name>prnItems</name>
    <message>
        <source>暂无预览</source>
        <translation>None</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加成功</source>
        <translation>Add ok</translation>
    </message>
    <message>
        <source>添加失败</source>
        <translation>Add failed</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>MainDlg</name>
    <message>
        <source>状态栏</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>联机</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>删除文件</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>终止</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>喷嘴测试</source>
        <translation>Head check</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>停止小车</source>
        <translation>Stop car</translation>
    </message>
    <message>
        <source>回仓</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>原点定位</source>
        <translation>Locate</translation>
    </message>
    <message>
        <source>退料</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>进料</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>停止走纸</source>
        <translation>Stop paper</translation>
    </message>
    <message>
        <source>获取高度</source>
        <translation>Get Heigh</translation>
    </message>
    <message>
        <source>保存高度</source>
        <translation>Sava Heigh</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source> 说明 书</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>打印列表</source>
        <translation>Print Tasks</translation>
    </message>
    <message>
        <source>连晒</source>
        <translation>Continuous printing</translation>
    </message>
    <message>
        <source>删除打印完成的项</source>
        <translation>Delete finished items</translation>
    </message>
    <message>
        <source>白彩分离模式</source>
        <translation>WC Detach Mode</translation>
    </message>
    <message>
        <source>打印记录</source>
        <translation>Print history</translation>
    </message>
    <message>
        <source>每次打印单个列表项</source>
        <translation>Print Single Task</translation>
    </message>
    <message>
        <source>从上往下连续打印列表项</source>
        <translation>Print Task List From Top To Bottom</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>设备维护</source>
        <translation>MainTain</translation>
    </message>
    <message>
        <source>喷头</source>
        <translation>Select heads</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Print speed</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Print direction</translation>
    </message>
    <message>
        <source>羽化</source>
        <translation>Soften</translation>
    </message>
    <message>
        <source>羽化模式</source>
        <translation>Soften Type</translation>
    </message>
    <message>
        <source>打印模式</source>
        <translation>Print Mode</translation>
    </message>
    <message>
        <source>高增量</source>
        <translation>HighPass</translation>
    </message>
    <message>
        <source>彩条输出</source>
        <translation>Co-Out</translation>
    </message>
    <message>
        <source>白彩设置</source>
        <translation>WCset</translation>
    </message>
    <message>
        <source>白彩顺序</source>
        <translation>WCseq</translation>
    </message>
    <message>
        <source>彩条</source>
        <translation>Color strips</translation>
    </message>
    <message>
        <source>彩条墨量</source>
        <translation>Bar InkQua:</translation>
    </message>
    <message>
        <source>彩条边距(mm)</source>
        <translation>Strip marg(mm)</translation>
    </message>
    <message>
        <source>彩条宽度(mm)</source>
        <translation>Bar width(mm)</translation>
    </message>
    <message>
        <source>图案X偏移(mm)</source>
        <translation>X offset(mm)</translation>
    </message>
    <message>
        <source>图案Y偏移(mm)</source>
        <translation>Y offset(mm)</translation>
    </message>
    <message>
        <source>停止闪喷</source>
        <translation>Stop flush</translation>
    </message>
    <message>
        <source> 封头</source>
        <translation>Close head</translation>
    </message>
    <message>
        <source>闪喷</source>
        <translation>Flush</translation>
    </message>
    <message>
        <source>自动清洗</source>
        <translation>Auto clean</translation>
    </message>
    <message>
        <source>停止清洗</source>
        <translation>Stop clean</translation>
    </message>
    <message>
        <source>手动清洗</source>
        <translation>Manual clean</translation>
    </message>
    <message>
        <source>保湿</source>
        <translation>Moisturizing</translation>
    </message>
    <message>
        <source>作业中不能退出</source>
        <translation>Is Working,not exit</translation>
    </message>
    <message>
        <source>正在停止打印...</source>
        <translation>Stopping the print...</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>About</translation>
    </message>
    <message>
        <source>当前正在打印,确定退出?</source>
        <translation>Currently printing, are you sure to exit?</translation>
    </message>
    <message>
        <source>正在与主板通信,确定退出?</source>
        <translation>Communicating with the mainboard, are you sure to exit?</translation>
    </message>
    <message>
        <source>port已被占用，可在 设置-更改端口 中修改</source>
        <translation>The port is in use. You can change it in "Settings-&gt;Change Port".</translation>
    </message>
    <message>
        <source>打开PRN文件</source>
        <translation>Open PRN</translation>
    </message>
    <message>
        <source>文件路径</source>
        <translation>FilePath</translation>
    </message>
    <message>
        <source>颜色数:</source>
        <translation>Colors:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>分辨率:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>图形大小:</source>
        <translation>PrnSzie:</translation>
    </message>
    <message>
        <source>%1MB(%2字节)</source>
        <translation>%1MB(%2byte)</translation>
    </message>
    <message>
        <source>打印设置已经变化，请先保存。</source>
        <translation>Print setup changed,Please save first.</translation>
    </message>
    <message>
        <source>请确认机器没有进行列印作业</source>
        <translation>Please confirm no task running</translation>
    </message>
    <message>
        <source>正在维护中！</source>
        <translation>Under maintenance！</translation>
    </message>
    <message>
        <source>请先点击列表中要启动的任务</source>
        <translation>Please click the right task item first</translation>
    </message>
    <message>
        <source>打开主窗口</source>
        <translation>Open main window</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>语言切换</source>
        <translation>Language switch</translation>
    </message>
    <message>
        <source>汉语</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>请重启程序以使配置生效!</source>
        <translation>Please restart the program and let configuration take effect!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>保存配置文本失败</source>
        <translation>Failed to save configuration text</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add Tasks</translation>
    </message>
    <message>
        <source>开始打印</source>
        <translation>Start Print</translation>
    </message>
    <message>
        <source>单头</source>
        <translation>One Head</translation>
    </message>
    <message>
        <source>右头</source>
        <translation>R-Head</translation>
    </message>
    <message>
        <source>左头</source>
        <translation>L-Head</translation>
    </message>
    <message>
        <source>双头</source>
        <translation>Two-Head</translation>
    </message>
    <message>
        <source>双向</source>
        <translation>Bidi</translation>
    </message>
    <message>
        <source>单向</source>
        <translation>One-way</translation>
    </message>
    <message>
        <source>低速</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>高速</source>
        <translation>High</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>模式1</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>模式2</source>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>默认模式</source>
        <translation>Default Mode</translation>
    </message>
    <message>
        <source>均匀模式</source>
        <translation>Uniform Mode</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>白彩都出</source>
        <translation>WC-Both</translation>
    </message>
    <message>
        <source>单出白</source>
        <translation>Only W</translation>
    </message>
    <message>
        <source>单出彩</source>
        <translation>Only C</translation>
    </message>
    <message>
        <source>单出光油</source>
        <translation>Only V</translation>
    </message>
    <message>
        <source>单出胶水</source>
        <translation>Only G</translation>
    </message>
    <message>
        <source>白彩</source>
        <translation>W-C</translation>
    </message>
    <message>
        <source>彩白</source>
        <translation>C-W</translation>
    </message>
    <message>
        <source>双头彩条</source>
        <translation>TwoHead-Bar</translation>
    </message>
    <message>
        <source>白墨彩条</source>
        <translation>W-Bar</translation>
    </message>
    <message>
        <source>彩墨彩条</source>
        <translation>C-Bar</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left side</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Right side</translation>
    </message>
    <message>
        <source>双边</source>
        <translation>Both side</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>待机</source>
        <translation>Standby</translation>
    </message>
    <message>
        <source>打印开始...</source>
        <translation>Start Print...</translation>
    </message>
    <message>
        <source>打印中</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>继续打印</source>
        <translation>Continue Print</translation>
    </message>
    <message>
        <source>清洗中</source>
        <translation>Cleaning</translation>
    </message>
    <message>
        <source>小车参数是临时的!</source>
        <translation>Car parameters are temporary!</translation>
    </message>
    <message>
        <source>板卡不支持白墨!</source>
        <translation>The board doesn't support white!</translation>
    </message>
    <message>
        <source>listen</source>
        <translation>listen</translation>
    </message>
</context>
<context>
    <name>CleanHeadOptionDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>头1</source>
        <translation>Head1</translation>
    </message>
    <message>
        <source>头2</source>
        <translation>Head2</translation>
    </message>
    <message>
        <source>头3</source>
        <translation>Head3</translation>
    </message>
    <message>
        <source>头4</source>
        <translation>Head4</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>没有选择喷头，请进行选择！</source>
        <translation>No head selected!</translation>
    </message>
</context>
<context>
    <name>CleanSetupDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>清洗时序</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>一般参数</source>
        <translation>General para</translation>
    </message>
    <message>
        <source>闪喷相关</source>
        <translation>Spray flash related</translation>
    </message>
    <message>
        <source>位置相关</source>
        <translation>Pos relate</translation>
    </message>
    <message>
        <source>速度相关</source>
        <translation>Speed Related</translation>
    </message>
    <message>
        <source>读取时序</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>保存时序</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>导出时序</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导入时序</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>读取参数</source>
        <translation>Read parameter</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>Save parameter</translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation>Import parameter</translation>
    </message>
    <message>
        <source>导出参数</source>
        <translation>Export parameter</translation>
    </message>
    <message>
        <source>闪喷模式</source>
        <translation>Flash spray </translation>
    </message>
    <message>
        <source>闪喷频率</source>
        <translation>Flash fre</translation>
    </message>
    <message>
        <source>闪喷次数</source>
        <translation>Flash Times</translation>
    </message>
    <message>
        <source>闪喷间隔</source>
        <translation>Flash interval</translation>
    </message>
    <message>
        <source>空闪次数</source>
        <translation>Empty Flash</translation>
    </message>
    <message>
        <source>循环次数</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>打印宽度    </source>
        <translation>Print width</translation>
    </message>
    <message>
        <source>刮嘴宽度    </source>
        <translation>Blow width</translation>
    </message>
    <message>
        <source>喷嘴测试定位偏移</source>
        <translation>Blow offset</translation>
    </message>
    <message>
        <source>最小打印起点</source>
        <translation>Minprint pos</translation>
    </message>
    <message>
        <source>小车电机类型</source>
        <translation>Car Type</translation>
    </message>
    <message>
        <source>封头位置    </source>
        <translation>Head position</translation>
    </message>
    <message>
        <source>墨站原点高度</source>
        <translation>Stack origin  height</translation>
    </message>
    <message>
        <source>刮片待机位置</source>
        <translation>Blade standby pos</translation>
    </message>
    <message>
        <source>墨站原点位置</source>
        <translation>Stack origin  pos</translation>
    </message>
    <message>
        <source>墨站封头高度</source>
        <translation>Stack head  height</translation>
    </message>
    <message>
        <source>刮片1位置   </source>
        <translation>Blade1</translation>
    </message>
    <message>
        <source>维护闪喷位置</source>
        <translation>Stack flash  pos</translation>
    </message>
    <message>
        <source>墨站刮嘴高度</source>
        <translation>Stack wiper  height</translation>
    </message>
    <message>
        <source>刮片2位置   </source>
        <translation>Blade2</translation>
    </message>
    <message>
        <source>左刮嘴位置  </source>
        <translation>Left Blow</translation>
    </message>
    <message>
        <source>墨站闪喷高度</source>
        <translation>Stack flash  height</translation>
    </message>
    <message>
        <source>刮片3位置   </source>
        <translation>Blade3</translation>
    </message>
    <message>
        <source>右刮嘴位置  </source>
        <translation>Right Blow</translation>
    </message>
    <message>
        <source>刮片4位置   </source>
        <translation>Blade4</translation>
    </message>
    <message>
        <source>刮嘴3位置   </source>
        <translation>Blow3</translation>
    </message>
    <message>
        <source>刮嘴4位置   </source>
        <translation>Blow4</translation>
    </message>
    <message>
        <source>空闲走纸速度</source>
        <translation>Paper Speed  </translation>
    </message>
    <message>
        <source>墨站速度    </source>
        <translation>Stack</translation>
    </message>
    <message>
        <source>刮片电机速度</source>
        <translation>Blade speed  </translation>
    </message>
    <message>
        <source>0 DC电机</source>
        <translation>0 DC motor</translation>
    </message>
    <message>
        <source>1 伺服电机</source>
        <translation>1 Servo motor </translation>
    </message>
    <message>
        <source>2 无刷电机</source>
        <translation>2 Brushless motor</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>参数读取失败！</source>
        <translation>Parameter reading failed!</translation>
    </message>
    <message>
        <source>读取成功</source>
        <translation>Read succeed</translation>
    </message>
    <message>
        <source>打印起点应小于最大打印宽度</source>
        <translation>The print starting point should be less than the maximum print width</translation>
    </message>
    <message>
        <source>打印起点应大于最小打印起点</source>
        <translation>The print starting point should be greater than the minimum print starting point</translation>
    </message>
    <message>
        <source>确认保存？</source>
        <translation>Save?</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saving succeed</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save erro!</translation>
    </message>
    <message>
        <source>保存成功
请重启机器</source>
        <translation>Save ok please reboot</translation>
    </message>
    <message>
        <source>请先读取参数</source>
        <translation>Please read the parameters first</translation>
    </message>
    <message>
        <source>保存一般清洗参数</source>
        <translation>Save general parameters</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Select the file</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Open file erro</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Export ok</translation>
    </message>
    <message>
        <source>打开文件有误</source>
        <translation>Open file erro</translation>
    </message>
    <message>
        <source>数据有误</source>
        <translation>Data erro</translation>
    </message>
    <message>
        <source>确认导入？</source>
        <translation>Import?</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Import ok</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import erro</translation>
    </message>
    <message>
        <source>参数导出失败！</source>
        <translation>Export erro!</translation>
    </message>
    <message>
        <source>导入成功
请重启机器</source>
        <translation>Import ok,please reboot</translation>
    </message>
    <message>
        <source>导入失败！</source>
        <translation>Import erro!</translation>
    </message>
</context>
<context>
    <name>SearchPrinterDlg</name>
    <message>
        <source>搜索打印机</source>
        <translation>Search printers</translation>
    </message>
    <message>
        <source>搜索打印机中......</source>
        <translation>Searching......</translation>
    </message>
    <message>
        <source>选择打印机:</source>
        <translation>Select printer:</translation>
    </message>
    <message>
        <source>联机</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>(不可联机)</source>
        <translation>(Unconnectable)</translation>
    </message>
    <message>
        <source>(可联机)</source>
        <translation>(Connectable)</translation>
    </message>
    <message>
        <source>(打印机忙)</source>
        <translation>(Busy)</translation>
    </message>
    <message>
        <source>(错误)</source>
        <translation>(Error)</translation>
    </message>
    <message>
        <source>您当前网卡设置的最大速度为:</source>
        <translation>The max speed of current network adapter:</translation>
    </message>
    <message>
        <source>MBit/s,有可能不能正常工作
进入电脑网络和共享中心-》适配器设置-》在连接打印机的本地连接上右键-》属性-》配置-》高级-》速度和双工中将网速设置成为自动</source>
        <translation>MBit/s.It might not work
Enter network and sharing center-&gt;adapter setting-&gt;right click local connect-&gt;property-&gt;configuration-&gt;advance-&gt;speed and duplex settings change into auto</translation>
    </message>
    <message>
        <source>打印机不可联!</source>
        <translation>The printer can not be connected!</translation>
    </message>
    <message>
        <source>未扫描到打印机!   请检查：

1.网络电缆是否正确连接？

2.网卡是否被限制最大速度？  如果被限速，进入电脑网络和共享中心-》适配器设置-》在连接打印机的本地连接上右键-》属性-》配置-》高级-》速度和双工中将网速设置成为自动。</source>
        <translation>No printer was found!  Please check:

1.Dose network cable connect correctly?

2.Dose max speed of adapter is limited?  If it dose. Enter network and sharing center-&gt;adapter setting-&gt;right click local connect-&gt;property-&gt;configuration-&gt;advance-&gt;speed and duplex settings change into auto.</translation>
    </message>
</context>
<context>
    <name>equipmentDetailsWidget</name>
    <message>
        <source>设备信息</source>
        <translation>Device information</translation>
    </message>
    <message>
        <source>参数配置</source>
        <translation>Parameter configuration</translation>
    </message>
    <message>
        <source>功能支持</source>
        <translation>Function support</translation>
    </message>
    <message>
        <source>喷头类型:</source>
        <translation>Head Type:</translation>
    </message>
    <message>
        <source>主板固件版本：</source>
        <translation>MainBoard Ed:</translation>
    </message>
    <message>
        <source>喷头个数:</source>
        <translation>Heand Count:</translation>
    </message>
    <message>
        <source>主板FPAGA版本：</source>
        <translation>MainBoard FPGA Ed:</translation>
    </message>
    <message>
        <source>打印宽度：</source>
        <translation>Print width:</translation>
    </message>
    <message>
        <source>小车固件版本:</source>
        <translation>Car Fram Ed:</translation>
    </message>
    <message>
        <source>电机类型：</source>
        <translation>Motor Type:</translation>
    </message>
    <message>
        <source>小车FPAG版本：</source>
        <translation>Car FPGA Ed:</translation>
    </message>
    <message>
        <source>IP地址：</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>参数表版本：</source>
        <translation>Para Ed:</translation>
    </message>
    <message>
        <source>ID编号：</source>
        <translation>ID Number:</translation>
    </message>
    <message>
        <source>波表正式化：</source>
        <translation>Ware Formal:</translation>
    </message>
    <message>
        <source>通信方式：    </source>
        <translation>communication mode:</translation>
    </message>
    <message>
        <source>参数表正式化：</source>
        <translation>Para Formal:</translation>
    </message>
    <message>
        <source>驱动板编码：  </source>
        <translation>Drive Code:</translation>
    </message>
    <message>
        <source>小车架构： </source>
        <translation>Car Fram:</translation>
    </message>
    <message>
        <source>白墨：</source>
        <translation>White:</translation>
    </message>
    <message>
        <source>水平间距：</source>
        <translation>Horizontal spacing:</translation>
    </message>
    <message>
        <source>垂直间距：</source>
        <translation>Vert spacing:</translation>
    </message>
    <message>
        <source>纸张类型：</source>
        <translation>Paper Type:</translation>
    </message>
    <message>
        <source>步进校准：</source>
        <translation>Step Alingn:</translation>
    </message>
    <message>
        <source>双向校准：</source>
        <translation>TWay Align:</translation>
    </message>
    <message>
        <source>当前喷头：</source>
        <translation>Cur head:</translation>
    </message>
    <message>
        <source>电压类型：</source>
        <translation>Voltage Type:</translation>
    </message>
    <message>
        <source>打印方向：</source>
        <translation>Print Dir:</translation>
    </message>
    <message>
        <source>电压调整：</source>
        <translation>Voltage Adjust:</translation>
    </message>
    <message>
        <source>打印速度：</source>
        <translation>Print Speed:</translation>
    </message>
    <message>
        <source>喷孔屏蔽：</source>
        <translation>Shielded orifice:</translation>
    </message>
    <message>
        <source>打印模式：</source>
        <translation>Print model:</translation>
    </message>
    <message>
        <source>打印墨序：</source>
        <translation>Print Order：</translation>
    </message>
    <message>
        <source>羽化强度：</source>
        <translation>Soft Strength:</translation>
    </message>
    <message>
        <source>羽化模式：</source>
        <translation>Soft model:</translation>
    </message>
    <message>
        <source>支持UV功能</source>
        <translation>Support UV</translation>
    </message>
    <message>
        <source>支持白墨水</source>
        <translation>Support white</translation>
    </message>
    <message>
        <source>支持打印闪喷</source>
        <translation>Support printSpirt</translation>
    </message>
    <message>
        <source>支持回仓闪喷</source>
        <translation>Support headCloseSpirt</translation>
    </message>
    <message>
        <source>支持清洗参数设置</source>
        <translation>Support CleanSet</translation>
    </message>
    <message>
        <source>支持封头闪喷</source>
        <translation>Support headSpirt</translation>
    </message>
    <message>
        <source>有刷直流电机</source>
        <translation>Brush DC Motor</translation>
    </message>
    <message>
        <source>伺服电机</source>
        <translation>Servo Motor</translation>
    </message>
    <message>
        <source>无刷直流电机</source>
        <translation>Brushless DC motor</translation>
    </message>
    <message>
        <source>未激活</source>
        <translation>No Activation</translation>
    </message>
    <message>
        <source>已激活</source>
        <translation>Activation</translation>
    </message>
    <message>
        <source>双向</source>
        <translation>Bidi</translation>
    </message>
    <message>
        <source>低速</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>高速</source>
        <translation>High</translation>
    </message>
    <message>
        <source>双头</source>
        <translation>Two-Head</translation>
    </message>
    <message>
        <source>左头</source>
        <translation>L-Head</translation>
    </message>
    <message>
        <source>右头</source>
        <translation>R-Head</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>模式1</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>模式2</source>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>默认模式</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>高增量模式</source>
        <translation>High incremental mode</translation>
    </message>
    <message>
        <source>均匀模式</source>
        <translation>Uniform mode</translation>
    </message>
    <message>
        <source>灯片</source>
        <translation>Lamp P</translation>
    </message>
    <message>
        <source>相纸</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>车贴</source>
        <translation>PVC</translation>
    </message>
    <message>
        <source>纸张1</source>
        <translation>Paper 1</translation>
    </message>
    <message>
        <source>纸张2</source>
        <translation>Paper 2</translation>
    </message>
    <message>
        <source>纸张3</source>
        <translation>Paper 3</translation>
    </message>
    <message>
        <source>有</source>
        <translation>Has</translation>
    </message>
    <message>
        <source>无</source>
        <translation>No</translation>
    </message>
    <message>
        <source>右往左</source>
        <translation>R to L</translation>
    </message>
    <message>
        <source>左往右</source>
        <translation>L to R</translation>
    </message>
</context>
<context>
    <name>aboutUsDialog</name>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>版权：</source>
        <translation>Copyright:</translation>
    </message>
    <message>
        <source>网站：</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>发布时间：</source>
        <translation>Released:</translation>
    </message>
    <message>
        <source>Lumora 项目组 版权所有</source>
        <translation>Lumora project team, all rights reserved</translation>
    </message>
</context>
<context>
    <name>TestExcel</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>撤销搜索</source>
        <translation>Undo search</translation>
    </message>
</context>
<context>
    <name>AlignoptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
</context>
<context>
    <name>FileoptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
</context>
<context>
    <name>MaintainoptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
</context>
<context>
    <name>OtheroptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
</context>
<context>
    <name>PrintoptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
</context>
<context>
    <name>CalibPageCommon</name>
    <message>
        <source>正在打印，请稍后再试</source>
        <translation>Printing in progress, please try again later</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
</context>
<context>
    <name>AlignBidiDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>双向校准</source>
        <translation>Bidi-align</translation>
    </message>
    <message>
        <source>双向校准:</source>
        <translation>Bidi value:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>AlignDlg</name>
    <message>
        <source>校准</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>基准点</source>
        <translation>Base dot</translation>
    </message>
    <message>
        <source>步进校准</source>
        <translation>Step align</translation>
    </message>
    <message>
        <source>机构校准</source>
        <translation>Mechanism</translation>
    </message>
    <message>
        <source>双向校准</source>
        <translation>Bidi-align</translation>
    </message>
    <message>
        <source>水平间距校准</source>
        <translation>Horizontal spacing calibration</translation>
    </message>
    <message>
        <source>垂直间距校准</source>
        <translation>Vertical spacing calibration</translation>
    </message>
    <message>
        <source>套色校准</source>
        <translation>Coloration</translation>
    </message>
</context>
<context>
    <name>AlignScroll</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>请确认打印机电源已经打开、PC和打印机已经连接。</source>
        <translation>Pleas confirm that the printer powered on. And it is connected with PC.</translation>
    </message>
    <message>
        <source>请从下面选择项目，单击”下一步“。</source>
        <translation>Please choose item as below.And click &quot;Next&quot;.</translation>
    </message>
    <message>
        <source>基准设置
设置校准基准参数</source>
        <translation>Basic setup
Sets Basic align parameters</translation>
    </message>
    <message>
        <source>喷嘴检查
请在校准前进行基本检测，打印后，图形横纹出现断开现象检查对应喷孔是否故障或者堵塞</source>
        <translation>Head check
Do it before calibration. Broken stripes mean blocked or faulty nozzles</translation>
    </message>
    <message>
        <source>双向校准
请在双向打印效果重影模糊时调整</source>
        <translation>Two-way calibration
Please adjust when the bidirectional printing effect is blurred</translation>
    </message>
    <message>
        <source>步进校准
请在图形尺寸不准、深浅横纹明显时调整</source>
        <translation>Step align
Do it when the pattern has wrong size or obvious horizontal lines</translation>
    </message>
    <message>
        <source>机构校准
请在打印效果模糊或颗粒感明显、更换了打印头时调整</source>
        <translation>Mechanism calibration
Do it when there is hazy grainy pattern or after you replace the new head</translation>
    </message>
    <message>
        <source>头水平间距校准
请在打印效果白彩左右错位时调整</source>
        <translation>Horizontal-spacing align
Do it when there are fringes on the picture&#x27;s left or right side</translation>
    </message>
    <message>
        <source>头垂直间距校准
请在打印效果白彩前后错位时调整</source>
        <translation>Vertical-spacing align
Do it when there are diffrent shades of horizontal lines in the pattern</translation>
    </message>
    <message>
        <source>套色校准
请在图形边缘出现杂色时调整</source>
        <translation>Channel align
Do it when there is variegated motley edge int the pattern</translation>
    </message>
</context>
<context>
    <name>AlignScrollBaseSetup</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>基准颜色</source>
        <translation>Base color</translation>
    </message>
    <message>
        <source>基准点</source>
        <translation>Base dot</translation>
    </message>
    <message>
        <source>大点</source>
        <translation>Big dot</translation>
    </message>
    <message>
        <source>中点</source>
        <translation>Middle dot</translation>
    </message>
    <message>
        <source>小点</source>
        <translation>Small dot</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Update succeed</translation>
    </message>
</context>
<context>
    <name>AlignScrollChannelalign</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Left align</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>right align</translation>
    </message>
    <message>
        <source>左对齐图案</source>
        <translation>Left align</translation>
    </message>
    <message>
        <source>右对齐图案</source>
        <translation>Right align</translation>
    </message>
    <message>
        <source>       保存       </source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>AlignScrollHeadcheck</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>打印喷嘴测试图案</source>
        <translation>Print head check pattern</translation>
    </message>
    <message>
        <source>点击&quot;打印喷嘴测试图案&quot;打印图案，判断打印效果

打印效果为&quot;✔&quot;时喷嘴没问题

打印效果为&quot;❌&quot;时:

1.选择清洗喷头

2.查看使用说明书，判断解决方法

3.联系供应商，寻求相关技术人员协助</source>
        <translation>Click &quot;Print head-test Pattern&quot; and judge the result

When the pattern is shown as &quot;✔&quot;. It means OK

When the pattern is shown as &quot;❌&quot;:

1.Clean head

2.Find solutions from user manual

3.Contact with the supplier. And ask for help from technicians</translation>
    </message>
    <message>
        <source>请确认机器没有进行列印作业</source>
        <translation>Please confirm no task running</translation>
    </message>
</context>
<context>
    <name>AlignScrollVertspacing</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>双头垂直间距</source>
        <translation>Vert distance</translation>
    </message>
    <message>
        <source>头一内部垂直间距</source>
        <translation>Head One Inside </translation>
    </message>
    <message>
        <source>头二内部垂直间距</source>
        <translation>Head Two Inside </translation>
    </message>
    <message>
        <source>单头内部垂直间距</source>
        <translation>One-head V-spacing</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>AlignScrollHorispacing</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>双头水平间距</source>
        <translation>TwoHori align</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>AlignScrollMechanism</name>
    <message>
        <source>水平线测试</source>
        <translation>Hori.line</translation>
    </message>
    <message>
        <source>垂直面测试</source>
        <translation>Vert.plane</translation>
    </message>
    <message>
        <source>垂直测试</source>
        <translation>Vert-test</translation>
    </message>
    <message>
        <source>机构测试</source>
        <translation>Institu test</translation>
    </message>
    <message>
        <source>份数:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>高级双向</source>
        <translation>Adv. Bihi</translation>
    </message>
    <message>
        <source>屏蔽喷孔</source>
        <translation>Disable nozzles</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>添加&gt;&gt;</source>
        <translation>Add&gt;&gt;</translation>
    </message>
    <message>
        <source>添加所有&gt;&gt;</source>
        <translation>Add all&gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt;删除</source>
        <translation>&lt;&lt;Delete</translation>
    </message>
    <message>
        <source>&lt;&lt;删除所有</source>
        <translation>&lt;&lt;Delete all</translation>
    </message>
    <message>
        <source>喷头</source>
        <translation>Choose head</translation>
    </message>
    <message>
        <source>右头</source>
        <translation>R-Head</translation>
    </message>
    <message>
        <source>左头</source>
        <translation>L-Head</translation>
    </message>
    <message>
        <source>通道全关</source>
        <translation>Close channel</translation>
    </message>
    <message>
        <source>喷孔检测</source>
        <translation>Nozzle-test</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>请确认机器没有进行列印作业</source>
        <translation>Please confirm no task running</translation>
    </message>
    <message>
        <source>确定添加所有?</source>
        <translation>Confirm to add all?</translation>
    </message>
    <message>
        <source>确定删除所有?</source>
        <translation>Confirm to delete all?</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saving succeed</translation>
    </message>
</context>
<context>
    <name>AlignScrollStepalign</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>步进校准</source>
        <translation>Step align</translation>
    </message>
    <message>
        <source>测量距离:</source>
        <translation>Measure Dis:</translation>
    </message>
    <message>
        <source>纸张类型:</source>
        <translation>Paper type:</translation>
    </message>
    <message>
        <source>校准系数:</source>
        <translation>align value:</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>步进微调</source>
        <translation>Tune. Step </translation>
    </message>
    <message>
        <source>校准距离:</source>
        <translation>Calibrate Dis:</translation>
    </message>
    <message>
        <source>微调系数:</source>
        <translation>finetune value:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>灯片</source>
        <translation>Lamp P.</translation>
    </message>
    <message>
        <source>相纸</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>车贴</source>
        <translation>PVC</translation>
    </message>
    <message>
        <source>纸张1</source>
        <translation>Paper 1</translation>
    </message>
    <message>
        <source>纸张2</source>
        <translation>Paper 2</translation>
    </message>
    <message>
        <source>纸张3</source>
        <translation>Paper 3</translation>
    </message>
    <message>
        <source>1.点击"打印步进校准图案"打印图案</source>
        <translation>1.Click "Step align" to print the step pattern.</translation>
    </message>
    <message>
        <source>2.测量图形高度是否等于101.6mm，若不等于请输入实际测量距离并点击"计算校准系数"</source>
        <translation>2.Measure the height of the pattern. If it is not 101.6mm, enter the measured distance and click "Calculation".</translation>
    </message>
    <message>
        <source>3.点击"打印步进微调图案",观察交叉线重叠处加减相应系数,输入到微调系数中,点击"计算校准系数"</source>
        <translation>3.Click "Tune. Step", read the value where the crossing lines overlap, enter it as the finetune value and click "Calculation".</translation>
    </message>
    <message>
        <source>4.可以重新打印校准图案验证计算结果,最后点击"保存纸张类型和校准系数"</source>
        <translation>4.Print the pattern again to check the result, then click "Save" to keep the paper type and the step value.</translation>
    </message>
</context>
<context>
    <name>CleanChildItem</name>
    <message>
        <source>时序</source>
        <translation>Sequence </translation>
    </message>
    <message>
        <source>时序%1</source>
        <translation>Seq%1</translation>
    </message>
    <message>
        <source>休眠</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>时间(ms)</source>
        <translation>Time(ms)</translation>
    </message>
    <message>
        <source>吸墨控制</source>
        <translation>Ink absorption control</translation>
    </message>
    <message>
        <source>力度</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>步进刮片控制</source>
        <translation>Left step blade control</translation>
    </message>
    <message>
        <source>刮片移动位置</source>
        <translation>Scraper moving position</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Print speed</translation>
    </message>
    <message>
        <source>位置HOME</source>
        <translation>Pos Home</translation>
    </message>
    <message>
        <source>位置1</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>位置2</source>
        <translation>Pos2</translation>
    </message>
    <message>
        <source>位置3</source>
        <translation>Pos3</translation>
    </message>
    <message>
        <source>位置4</source>
        <translation>Pos4</translation>
    </message>
    <message>
        <source>位置5</source>
        <translation>Pos5</translation>
    </message>
    <message>
        <source>位置6</source>
        <translation>Pos6</translation>
    </message>
    <message>
        <source>位置7</source>
        <translation>Pos7</translation>
    </message>
    <message>
        <source>位置8</source>
        <translation>Pos8</translation>
    </message>
    <message>
        <source>墨站控制</source>
        <translation>The ink stack control</translation>
    </message>
    <message>
        <source>墨站升降高度</source>
        <translation>Lifting height of ink stack</translation>
    </message>
    <message>
        <source>高度HOME</source>
        <translation>Height HOME</translation>
    </message>
    <message>
        <source>封头高度</source>
        <translation>Head height</translation>
    </message>
    <message>
        <source>刮嘴高度</source>
        <translation>Blowing mouth height</translation>
    </message>
    <message>
        <source>闪喷高度</source>
        <translation>Flash spray height</translation>
    </message>
    <message>
        <source>闪喷控制</source>
        <translation>Flash spray control</translation>
    </message>
    <message>
        <source>闪喷频率</source>
        <translation>Flash frequency of spray</translation>
    </message>
    <message>
        <source>每个循环每排喷孔闪喷次数</source>
        <translation>Number of flash sprays per cycle per row of orifice</translation>
    </message>
    <message>
        <source>循环次数</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>小车运动控制</source>
        <translation>Trolley motion control</translation>
    </message>
    <message>
        <source>移动位置</source>
        <translation>Move location</translation>
    </message>
    <message>
        <source>封头位置</source>
        <translation>Head position</translation>
    </message>
    <message>
        <source>墨站原点</source>
        <translation>The ink stack origin</translation>
    </message>
    <message>
        <source>闪喷位置</source>
        <translation>Flash spray position</translation>
    </message>
    <message>
        <source>刮嘴位置1</source>
        <translation>Blowing1</translation>
    </message>
    <message>
        <source>刮嘴位置2</source>
        <translation>Blowing2</translation>
    </message>
    <message>
        <source>刮嘴位置3</source>
        <translation>Blowing3</translation>
    </message>
    <message>
        <source>刮嘴位置4</source>
        <translation>Blowing4</translation>
    </message>
    <message>
        <source>刮嘴位置5</source>
        <translation>Blowing5</translation>
    </message>
    <message>
        <source>刮嘴位置6</source>
        <translation>Blowing6</translation>
    </message>
    <message>
        <source>刮嘴位置7</source>
        <translation>Blowing7</translation>
    </message>
    <message>
        <source>刮嘴位置8</source>
        <translation>Blowing8</translation>
    </message>
    <message>
        <source>循环吸墨</source>
        <translation>Cycle ink absorption</translation>
    </message>
    <message>
        <source>调用的时序模块(不停止则会一直执行)</source>
        <translation>Sequence module of the call</translation>
    </message>
    <message>
        <source>调用状态</source>
        <translation>Call the status</translation>
    </message>
    <message>
        <source>清洗喷头1</source>
        <translation>Clean head1</translation>
    </message>
    <message>
        <source>清洗喷头2</source>
        <translation>Clean head2</translation>
    </message>
    <message>
        <source>清洗喷头ALL</source>
        <translation>Clean All</translation>
    </message>
    <message>
        <source>刮喷头1</source>
        <translation>Blowing nozzle1</translation>
    </message>
    <message>
        <source>刮喷头2</source>
        <translation>Blowing nozzle2</translation>
    </message>
    <message>
        <source>刮喷头ALL</source>
        <translation>Blowing nozzle ALL</translation>
    </message>
    <message>
        <source>所有外设回HOME</source>
        <translation>All peripherals are set back to home</translation>
    </message>
    <message>
        <source>清洗喷头3</source>
        <translation>Clean head3</translation>
    </message>
    <message>
        <source>清洗喷头4</source>
        <translation>Clean head4</translation>
    </message>
    <message>
        <source>刮喷头3</source>
        <translation>Blowing nozzle3</translation>
    </message>
    <message>
        <source>刮喷头4</source>
        <translation>Blowing nozzle4</translation>
    </message>
    <message>
        <source>清洗喷头5</source>
        <translation>Clean head5</translation>
    </message>
    <message>
        <source>清洗喷头6</source>
        <translation>Clean head6</translation>
    </message>
    <message>
        <source>清洗喷头7</source>
        <translation>Clean head7</translation>
    </message>
    <message>
        <source>清洗喷头8</source>
        <translation>Clean head8</translation>
    </message>
    <message>
        <source>刮喷头5</source>
        <translation>Blowing nozzle5</translation>
    </message>
    <message>
        <source>刮喷头6</source>
        <translation>Blowing nozzle6</translation>
    </message>
    <message>
        <source>刮喷头7</source>
        <translation>Blowing nozzle7</translation>
    </message>
    <message>
        <source>刮喷头8</source>
        <translation>Blowing nozzle8</translation>
    </message>
    <message>
        <source>吸墨时序1</source>
        <translation>Blotting sequence 1</translation>
    </message>
    <message>
        <source>吸墨时序2</source>
        <translation>Blotting sequence 2</translation>
    </message>
    <message>
        <source>弱清洗喷头</source>
        <translation>Weak Clean head</translation>
    </message>
    <message>
        <source>强清洗喷头</source>
        <translation>Strong Clean head</translation>
    </message>
    <message>
        <source>吸墨时序3</source>
        <translation>Blotting sequence 3</translation>
    </message>
    <message>
        <source>吸墨时序4</source>
        <translation>Blotting sequence 4</translation>
    </message>
    <message>
        <source>吸墨时序5</source>
        <translation>Blotting sequence 5</translation>
    </message>
    <message>
        <source>吸墨时序6</source>
        <translation>Blotting sequence 6</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>强制停止</source>
        <translation>Forced to stop</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>吸墨喷头选择</source>
        <translation>Ink suction nozzle selection</translation>
    </message>
    <message>
        <source>弹出式刮片控制(选中的会弹起，其余会落下)</source>
        <translation>Eject blade control</translation>
    </message>
    <message>
        <source>机头升降控制控制</source>
        <translation>Nose lift control</translation>
    </message>
    <message>
        <source>机头升降高度</source>
        <translation>Lifting height of nose</translation>
    </message>
    <message>
        <source>无动作</source>
        <translation>Attonity</translation>
    </message>
    <message>
        <source>小车移动到刮嘴开始位置</source>
        <translation>Move the cart to the start of the scraper</translation>
    </message>
    <message>
        <source>选择执行动作的喷头</source>
        <translation>Select the sprinkler to perform the action</translation>
    </message>
    <message>
        <source>步进式刮片移动到刮头开始位置</source>
        <translation>Step - by - step blade moves to oligarch starting position</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Pos</translation>
    </message>
    <message>
        <source>墨站扩展板清洗开始</source>
        <translation>Ink station expansion plate cleaning begins</translation>
    </message>
    <message>
        <source>墨站扩展板清洗结束</source>
        <translation>Ink station expansion board cleaning end</translation>
    </message>
    <message>
        <source>墨站扩展板清洗抽魔</source>
        <translation>Ink station expansion board cleaning and pumping ink</translation>
    </message>
    <message>
        <source>墨站扩展板清洗抽余墨</source>
        <translation>Ink station expansion board cleaning and pumping ink</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头1</source>
        <translation>Scraping nozzle1</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头2</source>
        <translation>Scraping nozzle2</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头3</source>
        <translation>Scraping nozzle3</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头4</source>
        <translation>Scraping nozzle4</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头5</source>
        <translation>Scraping nozzle5</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头6</source>
        <translation>Scraping nozzle6</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头7</source>
        <translation>Scraping nozzle7</translation>
    </message>
    <message>
        <source>墨站扩展板清洗刮喷头8</source>
        <translation>Scraping nozzle8</translation>
    </message>
</context>
<context>
    <name>CleanFatherItem</name>
    <message>
        <source>时序模块：</source>
        <translation>Sequential module:</translation>
    </message>
    <message>
        <source>模块名称</source>
        <translation>Module name</translation>
    </message>
    <message>
        <source>时序模块%1:</source>
        <translation>Sequential module%1:</translation>
    </message>
    <message>
        <source>清洗喷头1</source>
        <translation>Clean head1</translation>
    </message>
    <message>
        <source>清洗喷头2</source>
        <translation>Clean head2</translation>
    </message>
    <message>
        <source>清洗喷头ALL</source>
        <translation>Clean head ALL</translation>
    </message>
    <message>
        <source>刮喷头1</source>
        <translation>Blowing1</translation>
    </message>
    <message>
        <source>刮喷头2</source>
        <translation>Blowing2</translation>
    </message>
    <message>
        <source>刮喷头ALL</source>
        <translation>Blowing ALL</translation>
    </message>
    <message>
        <source>所有外设回HOME</source>
        <translation>All peripherals are set back to HOME</translation>
    </message>
    <message>
        <source>清洗喷头3</source>
        <translation>Clean head3</translation>
    </message>
    <message>
        <source>清洗喷头4</source>
        <translation>Clean head4</translation>
    </message>
    <message>
        <source>刮喷头3</source>
        <translation>Blowing3</translation>
    </message>
    <message>
        <source>刮喷头4</source>
        <translation>Blowing4</translation>
    </message>
    <message>
        <source>清洗喷头5</source>
        <translation>Clean head5</translation>
    </message>
    <message>
        <source>清洗喷头6</source>
        <translation>Clean head6</translation>
    </message>
    <message>
        <source>清洗喷头7</source>
        <translation>Clean head7</translation>
    </message>
    <message>
        <source>清洗喷头8</source>
        <translation>Clean head8</translation>
    </message>
    <message>
        <source>刮喷头5</source>
        <translation>Blowing5</translation>
    </message>
    <message>
        <source>刮喷头6</source>
        <translation>Blowing6</translation>
    </message>
    <message>
        <source>刮喷头7</source>
        <translation>Blowing7</translation>
    </message>
    <message>
        <source>刮喷头8</source>
        <translation>Blowing8</translation>
    </message>
    <message>
        <source>弱清洗喷头</source>
        <translation>Weak Clean Head</translation>
    </message>
    <message>
        <source>强清洗喷头</source>
        <translation>Stromg Clean Head</translation>
    </message>
    <message>
        <source>吸墨时序1</source>
        <translation>Ink absorption sequence1</translation>
    </message>
    <message>
        <source>吸墨时序2</source>
        <translation>Ink absorption sequence2</translation>
    </message>
    <message>
        <source>吸墨时序3</source>
        <translation>Ink absorption sequence3</translation>
    </message>
    <message>
        <source>吸墨时序4</source>
        <translation>Ink absorption sequence4</translation>
    </message>
    <message>
        <source>吸墨时序5</source>
        <translation>Ink absorption sequence5</translation>
    </message>
    <message>
        <source>吸墨时序6</source>
        <translation>Ink absorption sequence6</translation>
    </message>
</context>
<context>
    <name>SetupDlg</name>
    <message>
        <source>此版本没有清洗功能!</source>
        <translation>There is no cleaning function in this version!</translation>
    </message>
    <message>
        <source>颜色总数错误</source>
        <translation>Ink count error</translation>
    </message>
    <message>
        <source>颜色不存在</source>
        <translation>Ink dose not exist</translation>
    </message>
    <message>
        <source>颜色排列错误</source>
        <translation>Ink rank error</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Basic Set</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced Set</translation>
    </message>
    <message>
        <source>IP设置</source>
        <translation>IP Settings</translation>
    </message>
    <message>
        <source>厂商设置</source>
        <translation>Machine Set</translation>
    </message>
    <message>
        <source>屏蔽喷孔</source>
        <translation>DisNozzles</translation>
    </message>
    <message>
        <source>温度显示</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>清洗设置</source>
        <translation>Clean Setup</translation>
    </message>
    <message>
        <source>UV灯控制</source>
        <translation>UV Lamp Control</translation>
    </message>
    <message>
        <source>保存灯右到左开延时</source>
        <translation>Save Open Delay R to L</translation>
    </message>
    <message>
        <source>保存灯左到右开延时</source>
        <translation>Save Open Delay L to R</translation>
    </message>
    <message>
        <source>保存灯右到左关延时</source>
        <translation>Save Close Delay R to L</translation>
    </message>
    <message>
        <source>保存灯左到右关延时</source>
        <translation>Save Close Delay L to R</translation>
    </message>
    <message>
        <source>保存左右灯距离</source>
        <translation>Save Distance LR</translation>
    </message>
    <message>
        <source>读取灯的位置</source>
        <translation>Read Lamp Position</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Config</translation>
    </message>
    <message>
        <source>导入配置文件</source>
        <translation>Import Config File</translation>
    </message>
    <message>
        <source>导出配置文件</source>
        <translation>Export Config File</translation>
    </message>
    <message>
        <source>电压类型</source>
        <translation>Voltage Type</translation>
    </message>
    <message>
        <source>电压调整</source>
        <translation>Voltage Adjust</translation>
    </message>
    <message>
        <source>通道配置</source>
        <translation>Channel Set</translation>
    </message>
    <message>
        <source>墨序</source>
        <translation>Ink Order</translation>
    </message>
    <message>
        <source>双头墨序</source>
        <translation>Double Ink Order</translation>
    </message>
    <message>
        <source>打印闪喷开关</source>
        <translation>Print Flush Switch</translation>
    </message>
    <message>
        <source>打印闪喷点数</source>
        <translation>Print Flush Point</translation>
    </message>
    <message>
        <source>空数据闪喷间隔</source>
        <translation>Empty Spit Gap</translation>
    </message>
    <message>
        <source>起点一致</source>
        <translation>Start Same</translation>
    </message>
    <message>
        <source>平台复位</source>
        <translation>Platform Reset</translation>
    </message>
    <message>
        <source>跳白</source>
        <translation>Skip Blank</translation>
    </message>
    <message>
        <source>uv灯偏移</source>
        <translation>UV offset:</translation>
    </message>
    <message>
        <source>空打pass数</source>
        <translation>Print More</translation>
    </message>
    <message>
        <source>双彩</source>
        <translation>Double C</translation>
    </message>
    <message>
        <source>白+4彩</source>
        <translation>W_4C</translation>
    </message>
    <message>
        <source>白+6彩</source>
        <translation>W_6C</translation>
    </message>
    <message>
        <source>单头白+4彩</source>
        <translation>OneHeadW_4C</translation>
    </message>
    <message>
        <source>2白4彩1光油</source>
        <translation>2W_4C_1V</translation>
    </message>
    <message>
        <source>1白4彩2光油</source>
        <translation>1W_4C_2V</translation>
    </message>
    <message>
        <source>胶水白彩光油</source>
        <translation>G_W_C_V</translation>
    </message>
    <message>
        <source>2胶水1白4彩</source>
        <translation>2G_1W_4C</translation>
    </message>
    <message>
        <source>白彩彩光油</source>
        <translation>W_C_C_V</translation>
    </message>
    <message>
        <source>双头并排6色彩</source>
        <translation>SIXC_CS</translation>
    </message>
    <message>
        <source>双彩-180YDPI</source>
        <translation>Double C-180YDPI</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>不跳白</source>
        <translation>No Skip</translation>
    </message>
    <message>
        <source>白墨功能</source>
        <translation>White Function</translation>
    </message>
    <message>
        <source>白墨墨序</source>
        <translation>White Ink Order</translation>
    </message>
    <message>
        <source>白墨次数</source>
        <translation>White Pass</translation>
    </message>
    <message>
        <source>光油次数</source>
        <translation>Varnish Pass</translation>
    </message>
    <message>
        <source>胶水次数</source>
        <translation>Glue Pass</translation>
    </message>
    <message>
        <source>白墨百分比</source>
        <translation>White Percent</translation>
    </message>
    <message>
        <source>胶水百分比</source>
        <translation>Glue Percent</translation>
    </message>
    <message>
        <source>光油百分比</source>
        <translation>Varnish Percent</translation>
    </message>
    <message>
        <source>截取</source>
        <translation>Cutdots</translation>
    </message>
    <message>
        <source>不截取</source>
        <translation>Didn't Cut</translation>
    </message>
    <message>
        <source>保留1/2</source>
        <translation>Keep 1/2</translation>
    </message>
    <message>
        <source>保留1/4</source>
        <translation>Keep 1/4</translation>
    </message>
    <message>
        <source>自动保湿功能</source>
        <translation>Automatic moisturizing function</translation>
    </message>
    <message>
        <source>自动保湿      </source>
        <translation>Automatic </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>close</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>open</translation>
    </message>
    <message>
        <source>保湿抽墨时间</source>
        <translation>ink extraction time</translation>
    </message>
    <message>
        <source>保湿间隔时间</source>
        <translation>Moisturizing interval</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>打印清洗功能</source>
        <translation>Print cleaning function</translation>
    </message>
    <message>
        <source>打印中自动清洗</source>
        <translation>Print Cleaning</translation>
    </message>
    <message>
        <source>清洗间隔时间</source>
        <translation>Interval time</translation>
    </message>
    <message>
        <source> 喷头1:</source>
        <translation>H1:</translation>
    </message>
    <message>
        <source> 喷头2:</source>
        <translation>H2:</translation>
    </message>
    <message>
        <source> 喷头3:</source>
        <translation>H3:</translation>
    </message>
    <message>
        <source> 喷头4:</source>
        <translation>H4:</translation>
    </message>
    <message>
        <source>打印机IP:</source>
        <translation>Printer IP</translation>
    </message>
    <message>
        <source>本机IP:</source>
        <translation>Local IP</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Applicate</translation>
    </message>
    <message>
        <source>网络诊断</source>
        <translation>Net Diagnosis</translation>
    </message>
    <message>
        <source>设置IP地址</source>
        <translation>Set IP address</translation>
    </message>
    <message>
        <source>更改端口</source>
        <translation>Change Port</translation>
    </message>
    <message>
        <source>TCP/IP网址:</source>
        <translation>TCP/IP:</translation>
    </message>
    <message>
        <source>端口号:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>机器参数设置</source>
        <translation>Machine Para Set</translation>
    </message>
    <message>
        <source>保存最大机器长度</source>
        <translation>Save Max Machine Length</translation>
    </message>
    <message>
        <source>驱动设置</source>
        <translation>PrintDriver Setup</translation>
    </message>
    <message>
        <source>双头4色加白</source>
        <translation>Dualhead 4C+W</translation>
    </message>
    <message>
        <source>高分辨率模式</source>
        <translation>High resolution</translation>
    </message>
    <message>
        <source>低分辨率模式</source>
        <translation>Low resolution</translation>
    </message>
    <message>
        <source>UV灯模式设置</source>
        <translation>UV Control Mode Setup</translation>
    </message>
    <message>
        <source>UV灯模式</source>
        <translation>UV Control Mode</translation>
    </message>
    <message>
        <source>模式1</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>模式2</source>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>外接设备设置</source>
        <translation>External device settings</translation>
    </message>
    <message>
        <source>外接继电器:</source>
        <translation>External relays</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Para. Setup</translation>
    </message>
    <message>
        <source>自动清洗闪喷设置</source>
        <translation>Spit Setup</translation>
    </message>
    <message>
        <source>高效模式开关</source>
        <translation>High eff. mode</translation>
    </message>
    <message>
        <source>闪喷频率(K)</source>
        <translation>Flash Fre.(K)</translation>
    </message>
    <message>
        <source>闪喷次数</source>
        <translation>Spit Numbers</translation>
    </message>
    <message>
        <source>闪喷时间(ms)</source>
        <translation>Spit Time(ms)</translation>
    </message>
    <message>
        <source>闪喷间隔(ms)</source>
        <translation>Spit Interval(ms)</translation>
    </message>
    <message>
        <source>空闪频率(K)</source>
        <translation>Empty Spit fre (K)</translation>
    </message>
    <message>
        <source>空闪次数</source>
        <translation>Empty Spit nums</translation>
    </message>
    <message>
        <source>闪喷模式</source>
        <translation>Spit mode</translation>
    </message>
    <message>
        <source>打印前闪喷设置</source>
        <translation>PreSpit  Setup</translation>
    </message>
    <message>
        <source>小车加减速</source>
        <translation>Carrier acc and dec Dis</translation>
    </message>
    <message>
        <source>加减速距离细调(mm)</source>
        <translation>Acc and Dec Dis. Tuning(mm)</translation>
    </message>
    <message>
        <source>默认加减速距离(mm)</source>
        <translation>Defualt Acc and Dec Dis.(mm)</translation>
    </message>
    <message>
        <source>打印加速区距离(mm)</source>
        <translation>Print acceleration zone distance (mm)</translation>
    </message>
    <message>
        <source>小车停止到图边距离(mm)</source>
        <translation>Distance from the trolley stopping to the edge of the figure (mm)</translation>
    </message>
    <message>
        <source>走纸设置</source>
        <translation>Y Motor Setup</translation>
    </message>
    <message>
        <source>加速距离(mm)</source>
        <translation>Acc dis(mm)</translation>
    </message>
    <message>
        <source>走纸速度(mm/s)</source>
        <translation>Feedpaper speed(mm/s)</translation>
    </message>
    <message>
        <source>传动比</source>
        <translation>Trans. Ratio</translation>
    </message>
    <message>
        <source>目标距离(mm)</source>
        <translation>Target dis(mm)</translation>
    </message>
    <message>
        <source>测量距离(mm)</source>
        <translation>Measured(mm)</translation>
    </message>
    <message>
        <source>步进校准</source>
        <translation>Step align</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>导入文件</source>
        <translation>Import file</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Export file</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>回仓</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保存左灯开始位置</source>
        <translation>Save L Start</translation>
    </message>
    <message>
        <source>保存右灯开始位置</source>
        <translation>Save R Start</translation>
    </message>
    <message>
        <source>保存左灯结束位置</source>
        <translation>Save L End</translation>
    </message>
    <message>
        <source>保存右灯结束位置</source>
        <translation>Save R End</translation>
    </message>
    <message>
        <source>左灯闪烁</source>
        <translation>Left Twinkle</translation>
    </message>
    <message>
        <source>右灯闪烁</source>
        <translation>Right Twinkle</translation>
    </message>
    <message>
        <source>延时距离(mm):</source>
        <translation>Delay distance(mm):</translation>
    </message>
    <message>
        <source>保存延时距离</source>
        <translation>Save delay distance</translation>
    </message>
    <message>
        <source>左灯开始位置偏移:</source>
        <translation>L Start Pos：</translation>
    </message>
    <message>
        <source>左灯结束位置偏移:</source>
        <translation>L End Pos：</translation>
    </message>
    <message>
        <source>右灯开始位置偏移:</source>
        <translation>R Start Pos：</translation>
    </message>
    <message>
        <source>右灯结束位置偏移:</source>
        <translation>R End Pos：</translation>
    </message>
    <message>
        <source>参数重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>读取灯的位置 </source>
        <translation>Read Lamp position</translation>
    </message>
    <message>
        <source>IP地址无效</source>
        <translation>Invalid IP address</translation>
    </message>
    <message>
        <source>端口号无效</source>
        <translation>Invalid port</translation>
    </message>
    <message>
        <source>重启以生效</source>
        <translation>Reboot to take effect</translation>
    </message>
    <message>
        <source>请确认机器没有进行列印作业</source>
        <translation>Please confirm no task running</translation>
    </message>
    <message>
        <source>&quot;传动比&quot;与&quot;目标距离&quot;相乘不能大于65535</source>
        <translation>Trans. Ratio * Target dis can not be greater than 65535</translation>
    </message>
    <message>
        <source>测量距离必须大于0</source>
        <translation>The measured distance must be greater than 0</translation>
    </message>
    <message>
        <source>保存PFG文件</source>
        <translation>Save PFG</translation>
    </message>
    <message>
        <source>打开PFG文件</source>
        <translation>Open PFG</translation>
    </message>
    <message>
        <source>配置文件读取失败!</source>
        <translation>CFG read failed!</translation>
    </message>
    <message>
        <source>确定保存？</source>
        <translation>Confirm to save?</translation>
    </message>
    <message>
        <source>配置文件校验和不符，确定导入？</source>
        <translation>The parameter file&apos;s checksum does not match. Import anyway?</translation>
    </message>
    <message>
        <source>闪喷时间不能比闪喷间隔时间短!</source>
        <translation>The flash time cannot be shorter than the flash interval time!</translation>
    </message>
    <message>
        <source>保存成功!</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation>Saving failed!</translation>
    </message>
    <message>
        <source>读取成功</source>
        <translation>Read succeed</translation>
    </message>
    <message>
        <source>读取失败</source>
        <translation>Read failed</translation>
    </message>
    <message>
        <source>保湿抽墨时间请设置在100-9999之间!</source>
        <translation>Please set the moisturizing ink extraction time between 100-9999!</translation>
    </message>
    <message>
        <source>保湿间隔时间请设置在1-99之间!</source>
        <translation>Please set the moisturizing interval between 1-99</translation>
    </message>
    <message>
        <source>清洗间隔时间请设置在10~999之间!</source>
        <translation>Please set the cleaning interval between 10~999!</translation>
    </message>
    <message>
        <source>清洗间隔时间请设置在1~99之间!</source>
        <translation>Please set the cleaning interval between 1~99!</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source> 左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source> 原点定位</source>
        <translation>Locate</translation>
    </message>
    <message>
        <source> 退料</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>联机</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source> 喷嘴测试</source>
        <translation>Head check</translation>
    </message>
    <message>
        <source> 回仓</source>
        <translation>Back</translation>
    </message>
    <message>
        <source> 进料</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>喷头:</source>
        <translation>Nozzles:</translation>
    </message>
    <message>
        <source>  高增量:</source>
        <translation>HighPass</translation>
    </message>
    <message>
        <source>图案X偏移(mm):</source>
        <translation>X offset(mm)</translation>
    </message>
    <message>
        <source> 彩条输出:</source>
        <translation>Co-Out</translation>
    </message>
    <message>
        <source> 图案Y偏移(mm):</source>
        <translation>Y offset(mm)</translation>
    </message>
    <message>
        <source> 打印模式:</source>
        <translation>Print Mode</translation>
    </message>
    <message>
        <source>羽化:</source>
        <translation>Feather:</translation>
    </message>
    <message>
        <source>彩条墨量:</source>
        <translation>Bar InkQua:</translation>
    </message>
    <message>
        <source> 白彩顺序:</source>
        <translation>WCseq</translation>
    </message>
    <message>
        <source> 彩条边距(mm):</source>
        <translation>Strip marg(mm)</translation>
    </message>
    <message>
        <source> 白彩设置:</source>
        <translation>WCset</translation>
    </message>
    <message>
        <source>速度:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>彩条宽度(mm):</source>
        <translation>Strip width(mm)</translation>
    </message>
    <message>
        <source> 彩条:</source>
        <translation>Color strips</translation>
    </message>
    <message>
        <source>方向:</source>
        <translation>Direct:</translation>
    </message>
    <message>
        <source> 羽化模式:</source>
        <translation>Soften Type</translation>
    </message>
    <message>
        <source> 停止闪喷</source>
        <translation>Stop flush</translation>
    </message>
    <message>
        <source> 停止清洗</source>
        <translation>Stop clean</translation>
    </message>
    <message>
        <source> 手动清洗</source>
        <translation>Manual clean</translation>
    </message>
    <message>
        <source> 闪喷</source>
        <translation>Flush</translation>
    </message>
    <message>
        <source>自动清洗</source>
        <translation>Auto clean</translation>
    </message>
    <message>
        <source>封头</source>
        <translation>Close head</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced Set</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>align</translation>
    </message>
    <message>
        <source>机构校准</source>
        <translation>Mechanism</translation>
    </message>
    <message>
        <source>垂直测试</source>
        <translation>Vert-test</translation>
    </message>
    <message>
        <source> 高级双向</source>
        <translation>Adv. Bihi</translation>
    </message>
    <message>
        <source>垂直面测试</source>
        <translation>Vert.plane</translation>
    </message>
    <message>
        <source>份数</source>
        <translation>Copies</translation>
    </message>
    <message>
        <source>水平线测试</source>
        <translation>Hori.line</translation>
    </message>
    <message>
        <source>双向校准</source>
        <translation>Bidi-align</translation>
    </message>
    <message>
        <source> 打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source> 保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>步进校准</source>
        <translation>Step align</translation>
    </message>
    <message>
        <source> 计算</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source> 测量距离 </source>
        <translation>Measure distance:</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:'Times New Roman'; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:'SimSun'; font-size:10pt;&quot;&gt;1.点击&amp;quot;打印步进校准图案&amp;quot;打印图案&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:'SimSun'; font-size:10pt;&quot;&gt;2.测量图形高度输入&amp;quot;测量距离&amp;quot;中，然后点击&amp;quot;计算校准系数&amp;quot;&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:'SimSun'; font-size:10pt;&quot;&gt;3.点击&amp;quot;打印步进微调图案&amp;quot;,观察交叉线重叠处加减相应系数,输入到微调系数中,点击&amp;quot;计算校准系数&amp;quot;&lt;/span&gt;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-family:'SimSun'; font-size:10pt;&quot;&gt;4.可以重新打印校准图案验证计算结果,最后点击&amp;quot;保存纸张类型和校准系数&amp;quot;&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:'SimSun'; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;1.Click &amp;quot;Print step-align pattern&amp;quot;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;2.Measure the height of the pattern and see if it is &amp;quot;101.6mm&amp;quot;. If it's not. Enter the measured distance and click &amp;quot;Calc the param by dis&amp;quot;;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;3.Click &amp;quot;Print step-finetune pattern&amp;quot;. Judge the pattern and add or subtract the finetune value. Click &amp;quot;Calc the param by finetune&amp;quot;;&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;4.You can print the align pattern again to validate the result.Click &amp;quot;Save step param&amp;quot; finally;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>微调系数</source>
        <translation>finetune value:</translation>
    </message>
    <message>
        <source>   纸张类型</source>
        <translation>Paper Type:</translation>
    </message>
    <message>
        <source>灯片</source>
        <translation>Lamp P.</translation>
    </message>
    <message>
        <source>相纸</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>车贴</source>
        <translation>PVC</translation>
    </message>
    <message>
        <source>纸张1</source>
        <translation>Paper 1</translation>
    </message>
    <message>
        <source>纸张2</source>
        <translation>Paper 2</translation>
    </message>
    <message>
        <source>纸张3</source>
        <translation>Paper 3</translation>
    </message>
    <message>
        <source> 校准系数</source>
        <translation>align value:</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source> 步进微调</source>
        <translation>Tune. Step </translation>
    </message>
    <message>
        <source> 校准距离 </source>
        <translation>Calibrate Dis:</translation>
    </message>
    <message>
        <source>基准点</source>
        <translation>Base dot</translation>
    </message>
    <message>
        <source> 基准点</source>
        <translation>Base dot</translation>
    </message>
    <message>
        <source>  基准颜色</source>
        <translation>Base color</translation>
    </message>
    <message>
        <source>大点</source>
        <translation>Big dot</translation>
    </message>
    <message>
        <source>中点</source>
        <translation>Middle dot</translation>
    </message>
    <message>
        <source>小点</source>
        <translation>Small dot</translation>
    </message>
    <message>
        <source>垂直间距校准</source>
        <translation>Vertical spacing calibration</translation>
    </message>
    <message>
        <source>头一内部垂直间距</source>
        <translation>Head One Inside </translation>
    </message>
    <message>
        <source>双头垂直间距</source>
        <translation>Vert distance</translation>
    </message>
    <message>
        <source>头二内部垂直间距</source>
        <translation>Head Two Inside </translation>
    </message>
    <message>
        <source>套色校准</source>
        <translation>Coloration</translation>
    </message>
    <message>
        <source>水平间距校准</source>
        <translation>Horizontal spacing calibration</translation>
    </message>
    <message>
        <source>双头水平间距</source>
        <translation>TwoHori align</translation>
    </message>
    <message>
        <source>导入配置文件</source>
        <translation>Import Config File</translation>
    </message>
    <message>
        <source>导出配置文件</source>
        <translation>Export Config File</translation>
    </message>
    <message>
        <source>右头</source>
        <translation>R-Head</translation>
    </message>
    <message>
        <source>左头</source>
        <translation>L-Head</translation>
    </message>
    <message>
        <source>双头</source>
        <translation>Two-Head</translation>
    </message>
    <message>
        <source>低速</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>高速</source>
        <translation>High</translation>
    </message>
    <message>
        <source>双向</source>
        <translation>Bidi</translation>
    </message>
    <message>
        <source>单向</source>
        <translation>One-way</translation>
    </message>
    <message>
        <source>单向-&gt;</source>
        <translation>One-way -&gt;</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>模式1</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>模式2</source>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>均匀</source>
        <translation>uniform</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left side</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Right side</translation>
    </message>
    <message>
        <source>双边</source>
        <translation>Both side</translation>
    </message>
</context>
<context>
    <name>AlignAdvance</name>
    <message>
        <source>打印闪喷点数:</source>
        <translation>Print Flush Point</translation>
    </message>
    <message>
        <source>光油百分比:</source>
        <translation>Varnish Percent</translation>
    </message>
    <message>
        <source>空打距离(mm):</source>
        <translation>Print More</translation>
    </message>
    <message>
        <source>空数据闪喷间隔:</source>
        <translation>Empty Spit Spacing</translation>
    </message>
    <message>
        <source>胶水百分比:</source>
        <translation>Glue Percent</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>通道配置:</source>
        <translation>Channel Set</translation>
    </message>
    <message>
        <source>电压类型:</source>
        <translation>Voltage Type</translation>
    </message>
    <message>
        <source>墨序:</source>
        <translation>Ink Order</translation>
    </message>
    <message>
        <source>白墨百分比:</source>
        <translation>White Percent</translation>
    </message>
    <message>
        <source>不截取</source>
        <translation>Didn't Cut</translation>
    </message>
    <message>
        <source>保留1/2</source>
        <translation>Keep 1/2</translation>
    </message>
    <message>
        <source>保留1/4</source>
        <translation>Keep 1/4</translation>
    </message>
    <message>
        <source>保留1/8</source>
        <translation>Keep 1/8</translation>
    </message>
    <message>
        <source>平台复位:</source>
        <translation>Platform Reset</translation>
    </message>
    <message>
        <source>电压调整:</source>
        <translation>Voltage Adjust</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>跳白:</source>
        <translation>Print Empty Pass</translation>
    </message>
    <message>
        <source>白墨次数:</source>
        <translation>White Pass</translation>
    </message>
    <message>
        <source>截取:</source>
        <translation>Cutdots</translation>
    </message>
    <message>
        <source>双头墨序:</source>
        <translation>Double Ink Order</translation>
    </message>
    <message>
        <source>打印闪喷开关:</source>
        <translation>Print Flush Switch</translation>
    </message>
    <message>
        <source>光油次数:</source>
        <translation>Varnish Pass</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>胶水次数:</source>
        <translation>Glue Pass</translation>
    </message>
    <message>
        <source>白墨墨序:</source>
        <translation>W Ink Order</translation>
    </message>
    <message>
        <source>双彩</source>
        <translation>Double C</translation>
    </message>
    <message>
        <source>白+4彩</source>
        <translation>W_4C</translation>
    </message>
    <message>
        <source>白+6彩</source>
        <translation>W_6C</translation>
    </message>
    <message>
        <source>单头白+4彩</source>
        <translation>OneHeadW_4C</translation>
    </message>
    <message>
        <source>2白4彩1光油</source>
        <translation>2W_4C_1V</translation>
    </message>
    <message>
        <source>1白4彩2光油</source>
        <translation>1W_4C_2V</translation>
    </message>
    <message>
        <source>胶水白彩光油</source>
        <translation>G_W_C_V</translation>
    </message>
    <message>
        <source>2胶水1白4彩</source>
        <translation>2G_1W_4C</translation>
    </message>
    <message>
        <source>白彩彩光油</source>
        <translation>W_C_C_V</translation>
    </message>
    <message>
        <source>双头6色彩</source>
        <translation>SIXC_CS</translation>
    </message>
    <message>
        <source>UV灯偏移:</source>
        <translation>UV offset:</translation>
    </message>
    <message>
        <source>起点一致:</source>
        <translation>Start Same</translation>
    </message>
    <message>
        <source>打印清洗功能</source>
        <translation>Print cleaning function</translation>
    </message>
    <message>
        <source>打印中自动清洗:</source>
        <translation>Print Cleaning</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>close</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>open</translation>
    </message>
    <message>
        <source>清洗间隔时间:</source>
        <translation>Interval time</translation>
    </message>
    <message>
        <source>自动保湿功能</source>
        <translation>Automatic moisturizing function</translation>
    </message>
    <message>
        <source>自动保湿:</source>
        <translation>Automatic </translation>
    </message>
    <message>
        <source>保湿抽墨时间:</source>
        <translation>ink extraction time</translation>
    </message>
    <message>
        <source>保湿间隔时间:</source>
        <translation>Moisturizing interval</translation>
    </message>
</context>
<context>
    <name>AlignColorProcess</name>
    <message>
        <source>左对齐图案</source>
        <translation>Left align</translation>
    </message>
    <message>
        <source>右对齐图案</source>
        <translation>Right align</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>BoardAction</name>
    <message>
        <source>主板的回复无法读取，与主板的通信没有完成。请检查主板和网络连接。</source>
        <translation>The mainboard's replies could not be read, so the exchange with it did not complete. Please check the mainboard and the network connection.</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>正在打印，请稍后再试</source>
        <translation>Printing in progress, please try again later</translation>
    </message>
    <message>
        <source>上一个提示框打开期间共收到 %1 条提示，这是最后一条。</source>
        <translation>While the previous box was open, %1 such messages came; this is the last of them.</translation>
    </message>
    <message>
        <source>推送的打印作业已取消：文件
%1
无法写入（%2）。
来自 %3 的作业需要重新发送。</source>
        <translation>A pushed print job was cancelled: the file
%1
could not be written (%2).
The job from %3 has to be sent again.</translation>
    </message>
    <message>
        <source>主板没有确认停止，作业已在电脑端结束，请检查打印机。</source>
        <translation>The board did not confirm the stop. The job was ended on the PC; please check the printer.</translation>
    </message>
    <message>
        <source>作业被拒绝：%1</source>
        <translation>Job refused: %1</translation>
    </message>
    <message>
        <source>颜色数 %1：通道处理只能打印 1 到 8 种颜色</source>
        <translation>%1 colours: the pass processes print 1 to 8</translation>
    </message>
    <message>
        <source>PASS 数为 0（打印模式 %1）</source>
        <translation>pass count 0 (print mode %1)</translation>
    </message>
    <message>
        <source>每个 PASS %1 行喷嘴：只能打印 1 到 360 行</source>
        <translation>%1 nozzle rows per pass: 1 to 360 print</translation>
    </message>
    <message>
        <source>Y 分辨率 %1 低于喷嘴间距 %2</source>
        <translation>Y resolution %1 below the nozzle pitch %2</translation>
    </message>
    <message>
        <source>打印模式 %1 至少需要 %2 个 PASS</source>
        <translation>print mode %1 needs at least %2 passes</translation>
    </message>
    <message>
        <source>打印模式 %1 需要偶数个 PASS，而不是 %2</source>
        <translation>print mode %1 needs an even pass count, not %2</translation>
    </message>
    <message>
        <source>打印模式 1 打印 %1 个 PASS（每个行相位两个），而不是 %2</source>
        <translation>print mode 1 prints %1 passes (two per row phase), not %2</translation>
    </message>
    <message>
        <source>打印模式 5 打印四色时需要偶数个 PASS，而不是 %1</source>
        <translation>print mode 5 with four colours needs an even pass count, not %1</translation>
    </message>
    <message>
        <source>打印模式 6 需要偶数的交错数，而不是 %1</source>
        <translation>print mode 6 needs an even interleave, not %1</translation>
    </message>
    <message>
        <source>单喷头以每英寸 360 行喷嘴打印四色时，某一颜色会有一半的行空白（通道配置 10 可在单喷头上打印四色）</source>
        <translation>four colours on one head at 360 nozzle rows per inch leave half the lines of a colour blank (channel configuration 10 prints four colours on one head)</translation>
    </message>
    <message>
        <source>打印模式 %1 在 %2 个 PASS 下最多打印 %3 种颜色，而不是 %4</source>
        <translation>print mode %1 with %2 passes prints at most %3 colours, not %4</translation>
    </message>
</context>
<context>
    <name>WriteNotice</name>
    <message>
        <source>文件未能保存</source>
        <translation>File not saved</translation>
    </message>
    <message>
        <source>设置无法保存到文件：
%1
（%2）
该文件保留原来的版本。</source>
        <translation>The settings could not be saved to the file:
%1
(%2)
The file keeps its earlier version.</translation>
    </message>
    <message>
        <source>打印列表无法保存到文件：
%1
（%2）
该文件保留原来的版本，下次启动时显示其中原来的列表。</source>
        <translation>The print list could not be saved to the file:
%1
(%2)
The file keeps its earlier version; the next start shows the list it holds.</translation>
    </message>
    <message>
        <source>打印记录无法存入文件：
%1
（%2）
该文件保留原有的记录；未能存入的记录写入程序日志：
%3</source>
        <translation>A print record could not be stored in the file:
%1
(%2)
The file keeps its earlier records; records not stored go to the program&apos;s log:
%3</translation>
    </message>
</context>
</TS>
