<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>OtheroptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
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
    <name>PrintoptDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Overlap Nozzlee Confirm</translation>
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
</TS>
