<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <translation>Strip width(mm)</translation>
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
        <source>提示</source>
        <translation>About</translation>
    </message>
    <message>
        <source>当前正在打印,确定退出?</source>
        <translation>Currently printing, are you sure to exit?</translation>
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
</context>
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
    <name>manualdlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
    </message>
    <message>
        <source>软件说明文档</source>
        <translation>Software documentation</translation>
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
        <source>结束</source>
        <translation>Finished</translation>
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
</TS>
