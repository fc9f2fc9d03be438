<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BenchCore</name>
    <message>
        <source>The file &quot;%1&quot; is incomplete or damaged; the settings it held up to that point have been loaded.</source>
        <translation>文件“%1”不完整或已损坏；已载入损坏处之前的设置。</translation>
    </message>
    <message>
        <source>It could not be kept aside (%1) and is replaced when the program closes.</source>
        <translation>无法另行保留该文件（%1），程序关闭时将被替换。</translation>
    </message>
    <message>
        <source>It has been kept as &quot;%1&quot;; &quot;%2&quot; is written anew when the program closes.</source>
        <translation>该文件已保留为“%1”；程序关闭时将重新写入“%2”。</translation>
    </message>
    <message>
        <source>A GO/NG run cannot start while there is no link to the instrument. Start it once the instrument answers.</source>
        <translation>与仪器没有连接时无法开始 GO/NG 运行。请在仪器应答后再开始。</translation>
    </message>
</context>
<context>
    <name>ChannelTabs</name>
    <message>
        <source>The channel whose voltage and current are set</source>
        <translation>要设置电压和电流的通道</translation>
    </message>
</context>
<context>
    <name>DataFolderLock</name>
    <message>
        <source>The data folder %1 cannot be locked; a second psu-control on it would not be noticed.</source>
        <translation>无法锁定数据文件夹 %1；在其上启动的第二个 psu-control 将不会被发现。</translation>
    </message>
    <message>
        <source>psu-control already runs on the data folder %1 (process %2 on %3).</source>
        <translation>psu-control 已在数据文件夹 %1 上运行（%3 上的进程 %2）。</translation>
    </message>
    <message>
        <source>psu-control already runs on the data folder %1.</source>
        <translation>psu-control 已在数据文件夹 %1 上运行。</translation>
    </message>
    <message>
        <source>Only one program at a time may use a data folder, since both would write its settings, recordings and results. Close the other program first.</source>
        <translation>同一时间只能有一个程序使用一个数据文件夹，否则两者都会写入其设置、记录和结果。请先关闭另一个程序。</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>Cannot create &quot;%1&quot;: %2</source>
        <translation>无法创建“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>无法将“%1”重命名为“%2”：%3</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; to the disk: %2</source>
        <translation>无法将“%1”保存到磁盘：%2</translation>
    </message>
    <message>
        <source>Cannot save the folder &quot;%1&quot; to the disk: %2</source>
        <translation>无法将文件夹“%1”保存到磁盘：%2</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>This has happened %1 times since this message appeared, the last time at %2.</source>
        <translation>自此消息出现以来已发生 %1 次，最近一次在 %2。</translation>
    </message>
</context>
<context>
    <name>FileWriter</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
</context>
<context>
    <name>FrozenColumns</name>
    <message>
        <source>Step and channel of each row</source>
        <translation>每行的步骤和通道</translation>
    </message>
</context>
<context>
    <name>GoNGHistory</name>
    <message>
        <source>On their way to %1</source>
        <translation>正在发送到%1</translation>
    </message>
</context>
<context>
    <name>GoNGReport</name>
    <message>
        <source>Cannot print the report with the template &quot;%1&quot;: %2</source>
        <translation>无法用模板“%1”打印报表：%2</translation>
    </message>
    <message>
        <source>Cannot print the report of the table &quot;%1&quot;: %2</source>
        <translation>无法打印表“%1”的报表：%2</translation>
    </message>
</context>
<context>
    <name>GoNGResultStore</name>
    <message>
        <source>Cannot record the GO/NG results in &quot;%1&quot;: %2</source>
        <translation>无法将 GO/NG 结果记录到“%1”：%2</translation>
    </message>
    <message>
        <source>The recorder name &quot;%1&quot; is not a valid file name; the GO/NG results were not recorded.</source>
        <translation>记录名称“%1”不是有效的文件名，GO/NG 结果未被记录。</translation>
    </message>
</context>
<context>
    <name>GoNGRunner</name>
    <message>
        <source>The GO/NG run was stopped at %1. Nothing of it was recorded.</source>
        <translation>GO/NG 运行在%1处停止，本次运行未记录任何结果。</translation>
    </message>
    <message>
        <source>The GO/NG run has ended, but no current was measured at the setting of step %1 (the link to the instrument was silent or out of step). The channels judged in those steps are recorded as NoPass without a measured current.</source>
        <translation>GO/NG 运行已结束，但在步骤 %1 的设定下没有测得电流（与仪器的连接无响应或不同步）。这些步骤中被判定的通道记录为 NoPass，没有实测电流。</translation>
    </message>
    <message>
        <source>its setting &quot;%1&quot; was not taken: %2</source>
        <translation>其设定“%1”未被接受：%2</translation>
    </message>
    <message>
        <source>the link to the instrument was lost: %1</source>
        <translation>与仪器的连接中断：%1</translation>
    </message>
    <message>
        <source>step %1</source>
        <translation>步骤 %1</translation>
    </message>
    <message>
        <source>step %1: %2</source>
        <translation>步骤 %1：%2</translation>
    </message>
</context>
<context>
    <name>GoNGTableBrowser</name>
    <message>
        <source>Cannot write to the table &quot;%1&quot;: %2</source>
        <translation>无法写入表“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot read the table &quot;%1&quot;: %2</source>
        <translation>无法读取表“%1”：%2</translation>
    </message>
    <message>
        <source>The table &quot;%1&quot; has been changed by another program since it was shown, so the change was not written. The table is shown again as it is now.</source>
        <translation>表“%1”在显示后已被其他程序修改，因此未写入此次更改。表格已按当前内容重新显示。</translation>
    </message>
    <message>
        <source>Cannot show the table &quot;%1&quot;: %2</source>
        <translation>无法显示表“%1”：%2</translation>
    </message>
    <message>
        <source>it is a folder, not a table file</source>
        <translation>这是文件夹，不是表文件</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot write row %1, column %2 of the sheet: %3</source>
        <translation>无法写入工作表第 %1 行第 %2 列：%3</translation>
    </message>
    <message>
        <source>Cannot keep the workbook folder in &quot;%1&quot;: the file cannot be written</source>
        <translation>无法在“%1”中保存工作簿文件夹设置：该文件无法写入</translation>
    </message>
</context>
<context>
    <name>HistoryController</name>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
</context>
<context>
    <name>HistoryDatabase</name>
    <message>
        <source>GO/NG run history in %1: %2</source>
        <translation>%1 中的 GO/NG 运行历史：%2</translation>
    </message>
    <message>
        <source>its tables are of version %1, which this program (version %2) does not know</source>
        <translation>其数据表版本为 %1，本程序（版本 %2）无法识别</translation>
    </message>
</context>
<context>
    <name>HistoryModels</name>
    <message>
        <source>Started</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Recorder name</source>
        <translation>记录名称</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>工位</translation>
    </message>
    <message>
        <source>Run id</source>
        <translation>运行 ID</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>运行次数</translation>
    </message>
    <message>
        <source>Judged</source>
        <translation>已判定</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>通过</translation>
    </message>
    <message>
        <source>Yield (%)</source>
        <translation>良率 (%)</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步骤</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Setting (V)</source>
        <translation>设定 (V)</translation>
    </message>
    <message>
        <source>Measured (A)</source>
        <translation>实测 (A)</translation>
    </message>
    <message>
        <source>Max (A)</source>
        <translation>上限 (A)</translation>
    </message>
    <message>
        <source>Min (A)</source>
        <translation>下限 (A)</translation>
    </message>
</context>
<context>
    <name>HistoryServerDialog</name>
    <message>
        <source>On this computer (db/History.db)</source>
        <translation>本机（db/History.db）</translation>
    </message>
    <message>
        <source>On a PostgreSQL server shared by many benches</source>
        <translation>多个测试台共用的 PostgreSQL 服务器</translation>
    </message>
    <message>
        <source>Host name or address of the server</source>
        <translation>服务器的主机名或地址</translation>
    </message>
    <message>
        <source>Database on the server</source>
        <translation>服务器上的数据库</translation>
    </message>
    <message>
        <source>User name on the server; empty for the login name</source>
        <translation>服务器上的用户名；留空则使用登录名</translation>
    </message>
    <message>
        <source>For this session only; never saved. Empty: the password file ~/.pgpass or the session&apos;s password</source>
        <translation>仅用于本次会话，从不保存。留空：使用密码文件 ~/.pgpass 或本次会话的密码</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>GO/NG Run History</source>
        <translation>GO/NG 运行历史</translation>
    </message>
    <message>
        <source>Port of the server</source>
        <translation>服务器端口</translation>
    </message>
    <message>
        <source>Whether the connection is encrypted and the server&apos;s certificate checked</source>
        <translation>连接是否加密以及是否检查服务器证书</translation>
    </message>
    <message>
        <source>the login name</source>
        <translation>登录名</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>主机：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Database:</source>
        <translation>数据库：</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>用户：</translation>
    </message>
    <message>
        <source>TLS mode:</source>
        <translation>TLS 模式：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Kept for this session only, never saved.
Left empty, the password file ~/.pgpass gives it.</source>
        <translation>仅在本次会话中保留，从不保存。
留空时由密码文件 ~/.pgpass 提供。</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connected.</source>
        <translation>已连接。</translation>
    </message>
    <message>
        <source>The history server wants a password (%1).
Password for this session:</source>
        <translation>历史服务器需要密码（%1）。
本次会话的密码：</translation>
    </message>
</context>
<context>
    <name>HistorySettings</name>
    <message>
        <source>Cannot write the history settings &quot;%1&quot;.</source>
        <translation>无法写入历史设置“%1”。</translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation>文件 %1</translation>
    </message>
    <message>
        <source>%1 on %2:%3</source>
        <translation>%2:%3 上的 %1</translation>
    </message>
</context>
<context>
    <name>HistoryStatusNote</name>
    <message>
        <source>1 GO/NG run waits for the history</source>
        <translation>1 次 GO/NG 运行等待写入历史</translation>
    </message>
    <message>
        <source>%1 GO/NG runs wait for the history</source>
        <translation>%1 次 GO/NG 运行等待写入历史</translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Any</source>
        <translation>任意</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Runs, stopped runs, judged and passed runs and the yield per recorder name</source>
        <translation>按记录名称统计的运行次数、停止次数、判定次数、通过次数及良率</translation>
    </message>
    <message>
        <source>The runs the filters take, latest first</source>
        <translation>符合筛选条件的运行，最新的在前</translation>
    </message>
    <message>
        <source>The rows of the run picked above</source>
        <translation>上方所选运行的各行</translation>
    </message>
    <message>
        <source>Counts and yield</source>
        <translation>统计与良率</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>运行记录</translation>
    </message>
    <message>
        <source>Rows of the run</source>
        <translation>运行的各行</translation>
    </message>
    <message>
        <source>Runs started at or after this time</source>
        <translation>在此时间或之后开始的运行</translation>
    </message>
    <message>
        <source>Runs started before this time</source>
        <translation>在此时间之前开始的运行</translation>
    </message>
    <message>
        <source>Exactly this recorder name; empty for all</source>
        <translation>精确匹配此记录名称；留空表示全部</translation>
    </message>
    <message>
        <source>Exactly this serial number; empty for all</source>
        <translation>精确匹配此序列号；留空表示全部</translation>
    </message>
    <message>
        <source>Passed, failed or stopped runs only</source>
        <translation>仅通过、未通过或已停止的运行</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>从：</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>到：</translation>
    </message>
    <message>
        <source>Verdict:</source>
        <translation>判定：</translation>
    </message>
    <message>
        <source>Recorder name:</source>
        <translation>记录名称：</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Exports the runs the filters take</source>
        <translation>导出符合筛选条件的运行</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Server...</source>
        <translation>服务器...</translation>
    </message>
    <message>
        <source>Searching %1...</source>
        <translation>正在查询%1...</translation>
    </message>
    <message>
        <source>1 run in %1</source>
        <translation>%1 中有 1 次运行</translation>
    </message>
    <message>
        <source>%1 runs in %2</source>
        <translation>%2 中有 %1 次运行</translation>
    </message>
    <message>
        <source>Reading the runs for the export: %1 of %2</source>
        <translation>正在读取要导出的运行：%1 / %2</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <source>%1 runs exported.</source>
        <translation>已导出 %1 次运行。</translation>
    </message>
    <message>
        <source>(1 run waits to be stored and is not shown)</source>
        <translation>（1 次运行等待存储，未显示）</translation>
    </message>
    <message>
        <source>(%1 runs wait to be stored and are not shown)</source>
        <translation>（%1 次运行等待存储，未显示）</translation>
    </message>
    <message>
        <source>Searching %1: waiting %2 s for an answer...</source>
        <translation>正在查询%1：等待应答 %2 秒...</translation>
    </message>
</context>
<context>
    <name>Instrument</name>
    <message>
        <source>the instrument refused it</source>
        <translation>仪器拒绝了该命令</translation>
    </message>
    <message>
        <source>the instrument did not answer it</source>
        <translation>仪器未应答该命令</translation>
    </message>
    <message>
        <source>its replies could not be told from stray lines</source>
        <translation>其应答无法与杂散行区分</translation>
    </message>
    <message>
        <source>the connection to the instrument was made anew</source>
        <translation>与仪器的连接已重新建立</translation>
    </message>
    <message>
        <source>identity (the power type)</source>
        <translation>标识（电源型号）</translation>
    </message>
    <message>
        <source>output state</source>
        <translation>输出状态</translation>
    </message>
    <message>
        <source>selected channel</source>
        <translation>所选通道</translation>
    </message>
    <message>
        <source>voltage set-points</source>
        <translation>电压设定值</translation>
    </message>
    <message>
        <source>current set-points</source>
        <translation>电流设定值</translation>
    </message>
    <message>
        <source>%1 The instrument&apos;s %2 could not be read: %3 was given up, %4.</source>
        <translation>%1 无法读取仪器的%2：已放弃 %3，%4。</translation>
    </message>
</context>
<context>
    <name>MainToolBar</name>
    <message>
        <source>Record</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>Record every reading to a file in the recordings folder; the arrow offers the recording settings</source>
        <translation>将每次读数记录到记录文件夹中的文件；箭头提供记录设置</translation>
    </message>
    <message>
        <source>Recording Settings...</source>
        <translation>记录设置...</translation>
    </message>
    <message>
        <source>Open Recordings Folder</source>
        <translation>打开记录文件夹</translation>
    </message>
</context>
<context>
    <name>OutputGroup</name>
    <message>
        <source>Output on or off</source>
        <translation>输出开或关</translation>
    </message>
</context>
<context>
    <name>PagedReport</name>
    <message>
        <source>the table has been changed by another program since the report was made</source>
        <translation>生成报表后该表已被其他程序修改</translation>
    </message>
</context>
<context>
    <name>PlotDataFile</name>
    <message>
        <source>&quot;%1&quot; holds voltages and &quot;%2&quot; currents: only files of the same quantity are shown together.</source>
        <translation>“%1”包含电压，“%2”包含电流：只有同一物理量的文件才能一起显示。</translation>
    </message>
    <message>
        <source>The other file is shown.</source>
        <translation>显示另一个文件。</translation>
    </message>
    <message>
        <source>The other %1 files are shown.</source>
        <translation>显示其他 %1 个文件。</translation>
    </message>
    <message>
        <source>1 column</source>
        <translation>1 列</translation>
    </message>
    <message>
        <source>%1 columns</source>
        <translation>%1 列</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, line %2: %3</source>
        <translation>“%1”，第 %2 行：%3</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: it is not a regular file.</source>
        <translation>无法读取“%1”：它不是普通文件。</translation>
    </message>
    <message>
        <source>the line is longer than %1 characters</source>
        <translation>该行超过 %1 个字符</translation>
    </message>
    <message>
        <source>this is no plot data file: the line naming the columns is missing</source>
        <translation>这不是曲线数据文件：缺少列名行</translation>
    </message>
    <message>
        <source>%1 where %2 are expected</source>
        <translation>%1，应为 %2 列</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time of the form 2026-12-13T01:02:03.456+01:00</source>
        <translation>“%1”不是 2026-12-13T01:02:03.456+01:00 格式的时间</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in column %2 is no number</source>
        <translation>第 %2 列中的“%1”不是数字</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends in the middle of line %2, as a file does that a crash or a full disk cut short: that line was left out, the lines before it are shown.</source>
        <translation>“%1”在第 %2 行中间结束，像是因程序崩溃或磁盘已满而被截断的文件：该行已略去，其前面的各行照常显示。</translation>
    </message>
    <message>
        <source>the time lies before the line above</source>
        <translation>时间早于上一行</translation>
    </message>
    <message>
        <source>1 row was left out of the view (line %1): its time lies before that of a row shown before it</source>
        <translation>有 1 行未显示（第 %1 行）：其时间早于此前已显示的某一行</translation>
    </message>
    <message>
        <source>%1 rows were left out of the view (lines %2): their times lie before those of rows shown before them</source>
        <translation>有 %1 行未显示（第 %2 行）：其时间早于此前已显示的行</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2, as after a clock set back or where files overlap. The file is unchanged.</source>
        <translation>“%1”：%2，这种情况出现在时钟被调回或文件相互重叠时。文件本身未被更改。</translation>
    </message>
</context>
<context>
    <name>ProgramRunner</name>
    <message>
        <source>step %1 of pass %2</source>
        <translation>第 %2 遍的步骤 %1</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>Recording has stopped: %1
What was recorded up to then is kept in &quot;%2&quot;.</source>
        <translation>记录已停止：%1
此前记录的内容保留在“%2”中。</translation>
    </message>
</context>
<context>
    <name>RecordingFiles</name>
    <message>
        <source>the folder is read-only</source>
        <translation>该文件夹为只读</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>磁盘配额已用完</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>该文件夹不存在</translation>
    </message>
    <message>
        <source>it is no folder</source>
        <translation>它不是文件夹</translation>
    </message>
    <message>
        <source>the limit on the size of files leaves no room for one</source>
        <translation>文件大小限制不允许再创建文件</translation>
    </message>
    <message>
        <source>every file name of this second is taken</source>
        <translation>这一秒的所有文件名均已被占用</translation>
    </message>
    <message>
        <source>the new file could not be given its name</source>
        <translation>无法为新文件命名</translation>
    </message>
    <message>
        <source>No recording file could be made in &quot;%1&quot;: the folder cannot be created.</source>
        <translation>无法在“%1”中创建记录文件：无法创建该文件夹。</translation>
    </message>
    <message>
        <source>No recording file could be made in &quot;%1&quot;: %2.</source>
        <translation>无法在“%1”中创建记录文件：%2。</translation>
    </message>
</context>
<context>
    <name>RecordingPanel</name>
    <message>
        <source>Recording status</source>
        <translation>记录状态</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在记录</translation>
    </message>
    <message>
        <source>Recording %1, %2</source>
        <translation>正在记录 %1，%2</translation>
    </message>
    <message>
        <source>Recording stopped: %1</source>
        <translation>记录已停止：%1</translation>
    </message>
</context>
<context>
    <name>RecordingSettingsDialog</name>
    <message>
        <source>Every reading</source>
        <translation>每次读数</translation>
    </message>
    <message>
        <source>One row every</source>
        <translation>每行间隔</translation>
    </message>
    <message>
        <source>Recording Settings</source>
        <translation>记录设置</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Seconds between rows</source>
        <translation>两行之间的秒数</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>New file after this size</source>
        <translation>达到此大小后新建文件</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>New file at midnight and after</source>
        <translation>午夜或达到此大小时新建文件</translation>
    </message>
    <message>
        <source>Recordings folder</source>
        <translation>记录文件夹</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
</context>
<context>
    <name>ReportPageView</name>
    <message>
        <source>Pages of the report</source>
        <translation>报表页面</translation>
    </message>
</context>
<context>
    <name>ReportPreview</name>
    <message>
        <source>Page number</source>
        <translation>页码</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>适合页面</translation>
    </message>
    <message>
        <source>First</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>末页</translation>
    </message>
    <message>
        <source>Page Setup...</source>
        <translation>页面设置...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>另存为 PDF...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>共 %1 页</translation>
    </message>
    <message>
        <source>Cannot print the report: the printer cannot be opened</source>
        <translation>无法打印报表：无法打开打印机</translation>
    </message>
    <message>
        <source>Printing the report...</source>
        <translation>正在打印报表...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Printing page %1 of %2...</source>
        <translation>正在打印第 %1 页，共 %2 页...</translation>
    </message>
    <message>
        <source>The table changed while the report was printed, so the printing was ended. Print it again to print the table as it is now.</source>
        <translation>打印报表期间该表发生了变化，因此打印已终止。请重新打印以输出该表的当前内容。</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>另存为 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;</source>
        <translation>无法写入“%1”</translation>
    </message>
</context>
<context>
    <name>ReportRenderer</name>
    <message>
        <source>line %1: there is no value named &quot;%2&quot;</source>
        <translation>第 %1 行：没有名为“%2”的值</translation>
    </message>
</context>
<context>
    <name>ReportTemplate</name>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>&quot;{{&quot; without a name and &quot;}}&quot;</source>
        <translation>“{{”后缺少名称和“}}”</translation>
    </message>
    <message>
        <source>repeat=&quot;%1&quot;: only repeat=&quot;rows&quot; is known</source>
        <translation>repeat=&quot;%1&quot;：只支持 repeat=&quot;rows&quot;</translation>
    </message>
    <message>
        <source>a second row element; a template has one at most</source>
        <translation>出现第二个行元素；模板最多只能有一个</translation>
    </message>
    <message>
        <source>page=&quot;%1&quot;: only page=&quot;header&quot; and page=&quot;footer&quot; are known</source>
        <translation>page=&quot;%1&quot;：只支持 page=&quot;header&quot; 和 page=&quot;footer&quot;</translation>
    </message>
    <message>
        <source>a second page %1; a template has one at most</source>
        <translation>出现第二个 page %1；模板最多只能有一个</translation>
    </message>
    <message>
        <source>object=&quot;&quot;: a report object needs a name</source>
        <translation>object=&quot;&quot;：报表对象需要名称</translation>
    </message>
    <message>
        <source>a page header or footer cannot hold the row element</source>
        <translation>页眉或页脚不能包含行元素</translation>
    </message>
    <message>
        <source>the row element cannot hold a page header or footer</source>
        <translation>行元素不能包含页眉或页脚</translation>
    </message>
</context>
<context>
    <name>ResultTableFiles</name>
    <message>
        <source>Cannot delete the table &quot;%1&quot;: %2</source>
        <translation>无法删除表“%1”：%2</translation>
    </message>
</context>
<context>
    <name>ScanValuePlot</name>
    <message>
        <source>Plot area: drag a cursor or a limit line to move it; double-click a limit&apos;s value to type it</source>
        <translation>曲线区域：拖动光标或限值线可移动它；双击限值数值可直接输入</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
</context>
<context>
    <name>SequenceCells</name>
    <message>
        <source>Step %1: &apos;%2&apos; is not a valid integer value. A step time is a whole number of seconds from 0 to %3.</source>
        <translation>步骤 %1：“%2”不是有效的整数值。步骤时间是 0 到 %3 之间的整数秒。</translation>
    </message>
</context>
<context>
    <name>SequenceGrid</name>
    <message>
        <source>Enter a time in seconds (digits and one decimal separator); a run takes whole seconds only; at most %1 characters.</source>
        <translation>输入以秒为单位的时间（数字和一个小数分隔符）；运行时只取整秒；最多 %1 个字符。</translation>
    </message>
    <message>
        <source>Enter a number (digits and one decimal separator) or N for a channel that does not take part; at most %1 characters.</source>
        <translation>输入数字（数字和一个小数分隔符），不参与的通道输入 N；最多 %1 个字符。</translation>
    </message>
</context>
<context>
    <name>SequencePages</name>
    <message>
        <source>Voltage scan, program and GO/NG test</source>
        <translation>电压扫描、程序和 GO/NG 测试</translation>
    </message>
    <message>
        <source>Voltage scan of each channel</source>
        <translation>各通道的电压扫描</translation>
    </message>
    <message>
        <source>Steps of the program</source>
        <translation>程序的各步骤</translation>
    </message>
    <message>
        <source>Steps of the GO/NG test and their results</source>
        <translation>GO/NG 测试的各步骤及其结果</translation>
    </message>
    <message>
        <source>The name a completed GO/NG test is recorded under</source>
        <translation>已完成的 GO/NG 测试的记录名称</translation>
    </message>
</context>
<context>
    <name>SequenceRunner</name>
    <message>
        <source>%1 Link lost during %2 (%3); the run goes on and applies its setting again when the instrument is back.</source>
        <translation>%1 在%2时连接中断（%3）；运行继续，仪器恢复后将重新应用其设定。</translation>
    </message>
    <message>
        <source>%1 Link back: %2 applied again, the last setting of the run that ended while the link was lost.</source>
        <translation>%1 连接恢复：已重新应用%2，即连接中断期间结束的运行的最后设定。</translation>
    </message>
    <message>
        <source>%1 Link back: %2 applied again; the run goes on.</source>
        <translation>%1 连接恢复：已重新应用%2；运行继续。</translation>
    </message>
</context>
<context>
    <name>SerialNumberBar</name>
    <message>
        <source>Serial Number:</source>
        <translation>序列号：</translation>
    </message>
    <message>
        <source>Ask at each Run</source>
        <translation>每次运行时询问</translation>
    </message>
    <message>
        <source>The serial number of the unit under test, kept with the run in the history; typed or scanned</source>
        <translation>被测件的序列号，与运行一起保存在历史中；可键入或扫码</translation>
    </message>
    <message>
        <source>Run asks for the serial number of each unit</source>
        <translation>运行时询问每个被测件的序列号</translation>
    </message>
    <message>
        <source>GO/NG Run</source>
        <translation>GO/NG 运行</translation>
    </message>
    <message>
        <source>Serial number of the unit to test:</source>
        <translation>被测件序列号：</translation>
    </message>
</context>
<context>
    <name>ServerProbe</name>
    <message>
        <source>the server does not answer (no answer within %1 s)</source>
        <translation>服务器无应答（%1 秒内没有应答）</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>Cannot open &quot;%1&quot;: it is not a regular file.</source>
        <translation>无法打开“%1”：它不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
    <message>
        <source>%1 damaged copies are kept already</source>
        <translation>已保留 %1 份损坏的副本</translation>
    </message>
</context>
<context>
    <name>StatusPanels</name>
    <message>
        <source>: Link lost</source>
        <translation>：连接中断</translation>
    </message>
    <message>
        <source>Low latency</source>
        <translation>低延迟</translation>
    </message>
</context>
<context>
    <name>SystemSerialPort</name>
    <message>
        <source>there is no such device</source>
        <translation>没有这个设备</translation>
    </message>
    <message>
        <source>access is denied, or another program is using the port</source>
        <translation>访问被拒绝，或者其他程序正在使用该端口</translation>
    </message>
    <message>
        <source>the port is open already</source>
        <translation>端口已经打开</translation>
    </message>
    <message>
        <source>the device was removed or stopped working (unplugged, switched off or hung up)</source>
        <translation>设备已被移除或停止工作（被拔出、关闭或挂断）</translation>
    </message>
    <message>
        <source>the device was removed or hung up (reading from it failed)</source>
        <translation>设备已被移除或挂断（读取失败）</translation>
    </message>
    <message>
        <source>writing to the device failed</source>
        <translation>向设备写入失败</translation>
    </message>
    <message>
        <source>the device did not respond in time</source>
        <translation>设备未及时响应</translation>
    </message>
    <message>
        <source>the device does not support the settings (baud rate, 8N1)</source>
        <translation>设备不支持这些设置（波特率、8N1）</translation>
    </message>
    <message>
        <source>the port is not open</source>
        <translation>端口未打开</translation>
    </message>
    <message>
        <source>an unknown error of the serial port</source>
        <translation>串口出现未知错误</translation>
    </message>
    <message>
        <source>Cannot open serial port &quot;%1&quot; (%2): %3.</source>
        <translation>无法打开串口“%1”（%2）：%3。</translation>
    </message>
    <message>
        <source>Cannot write to serial port &quot;%1&quot;: the port is not open.</source>
        <translation>无法写入串口“%1”：端口未打开。</translation>
    </message>
    <message>
        <source>Cannot write to serial port &quot;%1&quot;: %2.</source>
        <translation>无法写入串口“%1”：%2。</translation>
    </message>
    <message>
        <source>Serial port &quot;%1&quot; stopped working: %2.</source>
        <translation>串口“%1”停止工作：%2。</translation>
    </message>
</context>
<context>
    <name>TDBGridExport</name>
    <message>
        <source>Cannot create the folder &quot;%1&quot; for the workbook</source>
        <translation>无法为工作簿创建文件夹“%1”</translation>
    </message>
    <message>
        <source>The workbook has been written to %1</source>
        <translation>工作簿已写入 %1</translation>
    </message>
    <message>
        <source>The table changed while it was exported, so nothing was written. Export it again to write it as it is now.</source>
        <translation>导出期间该表发生了变化，因此未写入任何内容。请重新导出以写入其当前内容。</translation>
    </message>
</context>
<context>
    <name>TExportProgressForm</name>
    <message>
        <source>Export in progress</source>
        <translation>正在导出</translation>
    </message>
    <message>
        <source>Records written</source>
        <translation>已写入的记录</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TFormVAWindow</name>
    <message>
        <source>Limit value</source>
        <translation>限值</translation>
    </message>
    <message>
        <source>Tracking paused</source>
        <translation>跟踪已暂停</translation>
    </message>
    <message>
        <source>The axes no longer follow new rows; Resume tracking makes them follow again.</source>
        <translation>坐标轴不再跟随新数据；“恢复跟踪”可使其重新跟随。</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>正在保存 %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Loading %1</source>
        <translation>正在载入 %1</translation>
    </message>
    <message>
        <source>Loading %1 files from %2</source>
        <translation>正在从 %2 载入 %1 个文件</translation>
    </message>
    <message>
        <source>%1 + 1 file</source>
        <translation>%1 + 1 个文件</translation>
    </message>
    <message>
        <source>%1 + %2 files</source>
        <translation>%1 + %2 个文件</translation>
    </message>
</context>
<context>
    <name>TForm_Config</name>
    <message>
        <source>The port name &apos;%1&apos; has %2 characters; the settings hold at most %3.</source>
        <translation>端口名“%1”有 %2 个字符，设置中最多只能保存 %3 个。</translation>
    </message>
    <message>
        <source>%1 %2: &apos;%3&apos; is not a valid step size.
A knob steps by a number above 0.</source>
        <translation>%1 %2：“%3”不是有效的步进值。
旋钮的步进必须是大于 0 的数。</translation>
    </message>
</context>
<context>
    <name>TForm_GoNGTable</name>
    <message>
        <source>Folder for exported workbooks</source>
        <translation>导出工作簿的文件夹</translation>
    </message>
    <message>
        <source>Tables in the result folder</source>
        <translation>结果文件夹中的表</translation>
    </message>
    <message>
        <source>Rows of the displayed table</source>
        <translation>所显示表的各行</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>结果表</translation>
    </message>
    <message>
        <source>The result tables and the run history</source>
        <translation>结果表和运行历史</translation>
    </message>
    <message>
        <source>Workbook folder</source>
        <translation>工作簿文件夹</translation>
    </message>
    <message>
        <source>There is no table &quot;%1&quot; in the result folder &quot;%2&quot;.</source>
        <translation>结果文件夹“%2”中没有表“%1”。</translation>
    </message>
    <message>
        <source>Delete row %1?</source>
        <translation>删除第 %1 行？</translation>
    </message>
    <message>
        <source>Folder for exported workbooks: %1</source>
        <translation>导出工作簿的文件夹：%1</translation>
    </message>
</context>
<context>
    <name>TForm_Main</name>
    <message>
        <source>A parameter file cannot be opened while a program or GO/NG run is going on. Stop the run first.</source>
        <translation>程序或 GO/NG 运行期间不能打开参数文件。请先停止运行。</translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>Legend of the channels</source>
        <translation>通道图例</translation>
    </message>
</context>
<context>
    <name>UnrecordedResultsBox</name>
    <message>
        <source>The results of the run are kept until they are recorded. Retry records them under &quot;%1&quot; again; Save As records them under another name.</source>
        <translation>本次运行的结果会一直保留，直到被记录为止。“重试”再次以“%1”记录，“另存为”以其他名称记录。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
    <message>
        <source>Record the results under the name:</source>
        <translation>结果记录名称：</translation>
    </message>
</context>
<context>
    <name>VoltageScanRunner</name>
    <message>
        <source>Voltage scan: &apos;%1&apos; is not a valid integer value. The interval is a whole number of seconds from 0 to 2147483.</source>
        <translation>电压扫描：“%1”不是有效的整数值。间隔是 0 到 2147483 之间的整数秒。</translation>
    </message>
    <message>
        <source>the scan&apos;s voltages %1, %2, %3</source>
        <translation>扫描电压 %1、%2、%3</translation>
    </message>
</context>
</TS>
